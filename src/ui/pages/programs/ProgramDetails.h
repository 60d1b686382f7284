#pragma once
// What the Installed programs page's details panel says, the text "Copy details" puts on
// the clipboard and the address of a web search, built from ProgramFacts without a window.
// The panel's texts are translated here; the view only lays them out. Portable.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/pages/programs/ProgramsModel.h"

namespace Vantorel::Ui {

// One part of the panel for a single program, in the panel's order.
struct DetailLine {
    enum class Kind : unsigned char {
        Bundle,   // a danger card: `label` is its heading, `value` the signature's name
        Warning,  // a Warn badge holding `label`
        Row,      // `label` over `value`; never empty
    };
    Kind kind = Kind::Row;
    std::wstring label, value;
};

// The panel for several programs: its heading, the size of them all, the note on ticks and
// the first names.
struct ManyDetails {
    std::wstring heading, sizeText;
    bool tickNote = false;
    std::vector<std::wstring> names;  // "• Name", at most MaxNames
    std::wstring more;                // "... and n more", or empty
};

namespace ProgramDetails {

inline constexpr size_t MaxNames = 30;
// Where "Search the web" goes; the query follows, percent-encoded.
inline constexpr const wchar_t* SearchAddress = L"https://duckduckgo.com/?q=";

// The rows, badges and card under a single program's icon and name. `uninstallerMissing`
// is the worker's answer for this program, nothing while it is still to come (a row says so).
[[nodiscard]] std::vector<DetailLine> Lines(const ProgramFacts& program, std::optional<bool> uninstallerMissing);
[[nodiscard]] ManyDetails Many(const std::vector<const ProgramFacts*>& targets, bool anyTicked);
// "Name\r\nPublisher: ...\r\nVersion: ..." with untranslated labels, for the clipboard.
[[nodiscard]] std::wstring DetailsText(const ProgramFacts& program);
// Every character but the RFC 3986 unreserved ones escaped from its UTF-8 bytes.
[[nodiscard]] std::wstring PercentEncode(std::wstring_view text);
[[nodiscard]] std::wstring WebSearchAddress(std::wstring_view query);
// The line under a row's name: the non-blank ones of publisher and version.
[[nodiscard]] std::wstring RowSubText(const ProgramFacts& program);

}  // namespace ProgramDetails

}  // namespace Vantorel::Ui
