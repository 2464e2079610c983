#pragma once
// A page open in a stand-in host, for insertions to go into, in a test's own root.
#include "CTovAdapterIF.h"
#include "CTovAffModule.h"
#include "CTovAppEngineer.h"
#include "Document.h"
#include "TempRoot.h"

#include <gtest/gtest.h>
#include <memory>

class OnePageApp : public CTovAppEngineer {
public:
    void focusGoesOutOf(int, bool) override {}
    CTovAdapterIF* getCurrentAdapterIF() override { return adapter; }
    CTovAdapterIF* adapter = nullptr;
};

class PageFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The process-wide stores (history included) belong to this test's root.
        CTovAffModule::releaseAll();
    }

    // Opens a page made of markup as the active page.
    void openPage(const QString& markup)
    {
        app.adapter = nullptr;
        adapter.reset();
        page = std::make_unique<Document>(QStringLiteral("page"), Document::Html);
        page->createNodes(markup, -1, nullptr, false);
        adapter = std::make_unique<CTovPageAdapter>(page.get());
        app.adapter = adapter.get();
    }
    QString body() const { return page->getBODYElement()->getChildSource(); }
    QString head() const { return page->getHeadElement(false) ? page->getHeadElement(false)->getChildSource() : QString(); }

    tovtest::TempRoot root;
    OnePageApp app;
    std::unique_ptr<Document> page;
    std::unique_ptr<CTovPageAdapter> adapter;
};
