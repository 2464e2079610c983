#pragma once
// The parameters of a request target in the order they were sent. The answer echoes
// them in that order, so a plain key-value map would not do.
#include <QString>

#include <string>
#include <vector>

namespace sim {

class QueryString {
public:
    struct Param {
        QString key;       // decoded
        QString raw;       // the value as it stood in the target
        QString value;     // the value decoded: %XX as UTF-8 bytes, '+' as space
    };

    QueryString() = default;
    // Takes the part of a target after '?' (a target without '?' has no parameters).
    static QueryString fromTarget(const std::string& target);
    static QueryString fromQuery(const std::string& query);

    const std::vector<Param>& params() const { return m_params; }
    bool has(const QString& key) const;
    // The last value sent for the key; empty when absent.
    QString value(const QString& key) const;

    // %XX as a byte, '+' as a space; a '%' not followed by two hex digits stays.
    static std::string decode(const std::string& text);

private:
    std::vector<Param> m_params;
};

} // namespace sim
