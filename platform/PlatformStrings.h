#pragma once
// The platform's own string table: the standard texts its dialogs show (data exchange
// validation). They are looked up through the resource chain after every module, so a
// module could give its own wording under the same number.
namespace plat {

// "%1" and "%2" are filled in with the values concerned.
inline constexpr int IDS_PARSE_INT = 0xF110;
inline constexpr int IDS_PARSE_INT_RANGE = 0xF112;
inline constexpr int IDS_PARSE_STRING_SIZE = 0xF114;
inline constexpr int IDS_PARSE_UINT = 0xF117;

} // namespace plat
