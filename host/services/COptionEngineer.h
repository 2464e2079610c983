#pragma once
// The host's option singleton: settings the host keeps for its plug-ins in the options
// store, read and written on each call so that every window sees the same values.
#include <QString>

class COptionEngineer {
public:
    // The product format last chosen: one number and five flags.
    struct ProductFormat {
        int format = 0; // 0 in the page, 1 popup, -1 inline text, -2 link block
        bool includeImage = true;
        bool useLargeImage = false;
        bool includeName = true;
        bool includeDescription = false;
        bool plainLink = true;
        bool operator==(const ProductFormat&) const = default;
    };

    // The option singleton; never null.
    static COptionEngineer* getInstance();

    // The stored product format; the defaults above where nothing is stored yet.
    ProductFormat getProductFormat() const;
    // Stores the product format; false when the options store cannot be written.
    bool setProductFormat(const ProductFormat& format);

private:
    COptionEngineer() = default;
};
