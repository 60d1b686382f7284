#include "core/support/Text.h"
#include "app/TextTableEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vantorel {
namespace {

using TextTableTest::kEntries;

// The program's own table: its first 652 keys, in this order; keys that pages added later
// follow them.
constexpr size_t kTableKeys = 652;

// Every brace token ("{0}", "{GUID}", ...) of a text, sorted: a value must keep its key's tokens.
std::vector<std::wstring> BraceTokens(std::wstring_view text) {
    std::vector<std::wstring> tokens;
    for (size_t open = text.find(L'{'); open != std::wstring_view::npos; open = text.find(L'{', open + 1)) {
        const size_t close = text.find_first_of(L"{}", open + 1);
        if (close != std::wstring_view::npos && text[close] == L'}')
            tokens.emplace_back(text.substr(open, close - open + 1));
    }
    std::sort(tokens.begin(), tokens.end());
    return tokens;
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// `word` standing alone: "OK" in "OK" or "Click OK", not in "BROKEN".
bool HasWord(std::wstring_view text, std::wstring_view word) {
    for (size_t at = text.find(word); at != std::wstring_view::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !IsAsciiLetter(text[at - 1])) && (end == text.size() || !IsAsciiLetter(text[end]))) return true;
    }
    return false;
}

std::string Show(std::wstring_view text) {
    return Core::Text::ToUtf8(text);
}

TEST(TextTableStructure, HoldsEveryKeyOnceInItsOrder) {
    ASSERT_GE(std::size(kEntries), kTableKeys);
    std::unordered_set<std::wstring_view> seen;
    for (const auto& e : kEntries) EXPECT_TRUE(seen.insert(e.english).second) << "repeated key: " << Show(e.english);

    // The first key of each screen's group and the last key, at their places.
    const struct {
        size_t index;
        std::wstring_view english;
    } anchors[] = {
    {0, L"UNINSTALL"},
    {11, L"OK"},
    {27, L"Installed programs"},
    {88, L"{0} programs"},
    {149, L"Open location"},
    {157, L"Uninstall entry"},
    {188, L"Antivirus trials, PC optimizers, toolbars and browsers commonly bundled with other installers — and what their uninstallers leave behind."},
    {211, L"Windows started in Safe Mode for removing protected security software. Normal boot is already restored for the next restart. Scan, remove, then restart."},
    {212, L"For programs that are not in the list, half removed, or whose uninstaller is broken. Describe the program and scan for its traces."},
    {235, L"Scan a file or folder to find deletion problems, then choose how to remove it."},
    {314, L"Microsoft Store and preinstalled apps (Candy Crush, Xbox, News, Teams...)."},
    {329, L"Open data folder"},
    {340, L"Saved in settings.cfg next to the program."},
    {351, L"Disk usage"},
    {411, L"Hibernation file"},
    {462, L"Protected"},
    {475, L"Windows optimizer"},
    {489, L"User temporary files"},
    {505, L"Scan sizes"},
    {557, L"Privacy & Suggestions"},
    {599, L"Built-in Windows maintenance and repair utilities. Nothing runs automatically — click a tool to run it and inspect live output below."},
    {624, L"About"},
    {651, L"Every removed or modified registry key/value is backed up as a standard .reg file before changes. Critical Windows folders, shared keys and system services are strictly protected."},
    {652, L"No leftovers found for the programs that were scanned."},
    {658, L"Click to copy"},
    };
    for (const auto& a : anchors) EXPECT_EQ(kEntries[a.index].english, a.english) << "position " << a.index;
}

TEST(TextTableStructure, GivenValuesAreExactAndInPlace) {
    const struct {
        size_t index;
        std::wstring_view english, vietnamese;
    } given[] = {
    {26, L"{0} items", L"{0} mục"},
    {38, L"Uninstall ({0})", L"Gỡ cài đặt ({0})"},
    {39, L"{0} orphan / broken MSI", L"{0} MSI mồ côi / hỏng"},
    {42, L"... and {0} more", L"... và {0} mục nữa"},
    {60, L"{0} programs shown of {1} • {2}", L"Hiển thị {0}/{1} chương trình • {2}"},
    {61, L"{0} bundled apps", L"{0} ứng dụng bị đính kèm"},
    {68, L"{0} programs selected", L"Đã chọn {0} chương trình"},
    {80, L"{0} is marked as not removable by its publisher. Continue anyway?",
     L"{0} được nhà phát hành đánh dấu là không thể gỡ. Vẫn tiếp tục?"},
    {82, L"Remove \"{0}\" from the list of installed programs? Nothing else is deleted; the key is backed up first.",
     L"Xóa \"{0}\" khỏi danh sách chương trình đã cài? Không xóa gì khác; khóa registry được sao lưu trước."},
    {88, L"{0} programs", L"{0} chương trình"},
    {111, L"{0}: stopped before starting.", L"{0}: đã dừng trước khi chạy."},
    {117, L"{0}: silent uninstaller timed out — continuing to leftover scan.",
     L"{0}: trình gỡ im lặng hết thời gian chờ — tiếp tục quét phần còn sót."},
    {122, L"Running the uninstaller of {0}...", L"Đang chạy trình gỡ của {0}..."},
    {123, L"Waiting for {0}", L"Đang chờ {0}"},
    {124, L"{0}: uninstaller finished (exit code {1}).", L"{0}: trình gỡ đã chạy xong (mã thoát {1})."},
    {125, L"{0}: continued without waiting.", L"{0}: tiếp tục mà không chờ."},
    {126, L"{0}: uninstaller could not run — {1}", L"{0}: không chạy được trình gỡ — {1}"},
    {127, L"{0} is still registered (uninstall cancelled or needs a restart). Leftovers will still be listed.",
     L"{0} vẫn còn đăng ký (đã hủy gỡ hoặc cần khởi động lại). Phần còn sót vẫn được liệt kê."},
    {138, L"{0} leftovers found — {1} selected", L"Tìm thấy {0} mục còn sót — đã chọn {1}"},
    {143, L"Removed: {0}   •   At next restart: {1}   •   Failed: {2}",
     L"Đã xóa: {0}   •   Xóa khi khởi động lại: {1}   •   Thất bại: {2}"},
    {197, L"{0} found • {1} selected", L"Phát hiện {0} • đã chọn {1}"},
    {208, L"{0} bundled programs", L"{0} ứng dụng bị đính kèm"},
    {209, L"Windows will restart into Safe Mode now and Vantorel opens there by itself. Normal boot is restored automatically for the restart after that. Save your work first.",
     L"Windows sẽ khởi động lại vào Safe Mode ngay và Vantorel tự mở ở đó. Lần khởi động sau đó sẽ tự trở về bình thường. Hãy lưu công việc trước."},
    {227, L"Matched MSI: {0} ({1})", L"Khớp gói MSI: {0} ({1})"},
    {228, L"Found in Windows Installer: {0} ({1})", L"Tìm thấy trong Windows Installer: {0} ({1})"},
    {229, L"Valid MSI Product Code: {0} (packed: {1})", L"Mã sản phẩm MSI hợp lệ: {0} (packed: {1})"},
    {248, L"{0} findings", L"{0} phát hiện"},
    {252, L"Entries checked: {0}", L"Số mục đã kiểm tra: {0}"},
    {257, L"{0} additional findings omitted from this report.",
     L"Còn {0} phát hiện khác không hiển thị trong báo cáo này."},
    {301, L"{0} locking processes", L"{0} tiến trình đang khóa"},
    {308, L"{0} items will be deleted permanently (not to the Recycle Bin). Continue?",
     L"{0} mục sẽ bị xóa vĩnh viễn (không vào Thùng rác). Tiếp tục?"},
    {320, L"{0} apps shown of {1}", L"Hiển thị {0}/{1} ứng dụng"},
    {337, L"Put back the registry keys and values removed by \"{0}\"?",
     L"Đưa trở lại các khóa và giá trị registry đã bị xóa bởi \"{0}\"?"},
    {370, L"({0} smaller files)", L"({0} file nhỏ hơn)"},
    {373, L"{0} free of {1}", L"trống {0} / {1}"},
    {378, L"Scanning... {0} files, {1} folders, {2}", L"Đang quét... {0} file, {1} thư mục, {2}"},
    {379, L"{0} files, {1} folders", L"{0} file, {1} thư mục"},
    {380, L"{0} files", L"{0} file"},
    {381, L"Drive: {0} used, {1} free", L"Ổ đĩa: đã dùng {0}, trống {1}"},
    {400, L"{0}  •  {1}", L"{0}  •  {1}"},
    {404, L"{0}: {1} freed.", L"{0}: đã giải phóng {1}."},
    {407, L"{0} items are in use and were skipped.", L"{0} mục đang được dùng nên đã bỏ qua."},
    {410, L"This folder belongs to \"{0}\". Deleting it leaves the program registered, with broken shortcuts, services and registry entries. Uninstall it instead: its uninstaller runs, then leftovers are cleaned.",
     L"Thư mục này thuộc \"{0}\". Xóa trực tiếp sẽ để lại chương trình vẫn đăng ký trong Windows, kèm shortcut, dịch vụ và registry hỏng. Hãy gỡ cài đặt: trình gỡ của chương trình chạy trước, sau đó dọn phần còn sót."},
    {464, L"Move {0} items ({1}) to the Recycle Bin?", L"Chuyển {0} mục ({1}) vào Thùng rác?"},
    {465, L"Delete {0} items ({1}) permanently? They will not go to the Recycle Bin.",
     L"Xóa vĩnh viễn {0} mục ({1})? Chúng sẽ không vào Thùng rác."},
    {466, L"{0} protected items are skipped.", L"Bỏ qua {0} mục được bảo vệ."},
    {469, L"{0} items moved to the Recycle Bin ({1}).", L"Đã chuyển {0} mục vào Thùng rác ({1})."},
    {470, L"{0} items deleted, {1} freed.", L"Đã xóa {0} mục, giải phóng {1}."},
    {507, L"Clean ({0})", L"Dọn sạch ({0})"},
    {508, L"{0} of {1} cleanup tasks selected • ~{2} reclaimable",
     L"Đã chọn {0}/{1} mục dọn rác • ước tính giải phóng ~{2}"},
    {514, L"Cleaned {0} categories • Freed ~{1}", L"Đã dọn {0} hạng mục • Giải phóng ~{1}"},
    {515, L"{0} files were in use and skipped safely.", L"{0} file đang được dùng nên đã bỏ qua an toàn."},
    {525, L"Remove startup entry \"{0}\"? Registry entries are backed up before removal.",
     L"Xóa mục khởi động \"{0}\"? Mục registry sẽ được sao lưu trước khi xóa."},
    {526, L"{0} startup items shown of {1} • {2} enabled", L"Hiển thị {0}/{1} mục khởi động • {2} đang bật"},
    {527, L"{0} broken", L"{0} bị hỏng"},
    {536, L"Apply ({0})", L"Áp dụng ({0})"},
    {543, L"{0} of {1} actions selected • {2} already optimized",
     L"Đã chọn {0}/{1} tinh chỉnh sẽ thực hiện • {2} mục đã tối ưu sẵn"},
    {548, L"Applied {0} tweaks. Backup saved at: {1}", L"Đã áp dụng {0} tinh chỉnh. Bản sao lưu lưu tại: {1}"},
    {553, L"Revert \"{0}\" back to the Windows default setting?",
     L"Đưa \"{0}\" trở về thiết lập mặc định của Windows?"},
    {556, L"Restored {0} settings back to Windows defaults.", L"Đã khôi phục {0} thiết lập về mặc định Windows."},
    {621, L"Running {0}...", L"Đang chạy {0}..."},
    {622, L"{0} finished (exit code {1}).", L"{0} đã hoàn tất (mã thoát {1})."},
    {623, L"{0} stopped.", L"Đã dừng {0}."},
    {625, L"Overview of Vantorel, its capabilities, safety principles, and author information.",
     L"Giới thiệu tổng quan về Vantorel, các chức năng chính, nguyên tắc an toàn và thông tin tác giả."},
    };
    ASSERT_EQ(std::size(given), 64u);
    for (const auto& g : given) {
        ASSERT_LT(g.index, std::size(kEntries));
        EXPECT_EQ(kEntries[g.index].english, g.english) << "position " << g.index;
        EXPECT_EQ(kEntries[g.index].vietnamese, g.vietnamese) << Show(g.english);
    }
}

TEST(TextTableStructure, ValuesKeepTheKeysPlaceholders) {
    size_t with0 = 0, with1 = 0, with2 = 0;
    std::set<std::wstring_view> literalBraces;
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        const auto& e = kEntries[i];
        EXPECT_EQ(BraceTokens(e.vietnamese), BraceTokens(e.english)) << Show(e.english);
        const bool own = i < kTableKeys;
        with0 += own && e.english.find(L"{0}") != std::wstring_view::npos;
        with1 += own && e.english.find(L"{1}") != std::wstring_view::npos;
        with2 += own && e.english.find(L"{2}") != std::wstring_view::npos;
        for (const auto& token : BraceTokens(e.english))
            if (token != L"{0}" && token != L"{1}" && token != L"{2}") literalBraces.insert(e.english);
    }
    EXPECT_EQ(with0, 62u);
    EXPECT_EQ(with1, 26u);
    EXPECT_EQ(with2, 6u);
    // Braces that are text, not placeholders: these three keys are shown as they are.
    EXPECT_EQ(literalBraces,
              (std::set<std::wstring_view>{
                  L"MSI Product Code (optional) — {GUID} or 32-char packed ID",
                  L"Enter a standard GUID like {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} or a 32-character packed "
                  L"Windows Installer ID.",
                  L"Finds and cleans traces of half-removed or broken apps by name, folder, executable, or MSI Product "
                  L"Code ({GUID} / 32-char packed ID).",
              }));
}

// Precomposed Vietnamese letters only: no combining marks (so the text is in NFC) and no
// look-alikes from other scripts (Ð U+00D0 for Đ, a Cyrillic о...).
TEST(TextTableStructure, ValuesAreVietnameseInNormalForm) {
    const std::wstring_view letters =
        L"aàáảãạăằắẳẵặâầấẩẫậeèéẻẽẹêềếểễệiìíỉĩịoòóỏõọôồốổỗộơờớởỡợuùúủũụưừứửữựyỳýỷỹỵđ"
        L"AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬEÈÉẺẼẸÊỀẾỂỄỆIÌÍỈĨỊOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢUÙÚỦŨỤƯỪỨỬỮỰYỲÝỶỸỴĐ";
    ASSERT_EQ(letters.size(), 146u);  // 12 vowels × 6 tones + đ, both cases: read as UTF-8 by both compilers
    const std::wstring_view punctuation = L"—•→";
    for (const auto& e : kEntries) {
        EXPECT_FALSE(e.vietnamese.empty()) << Show(e.english);
        for (const wchar_t c : e.vietnamese) {
            const bool ok = (c >= 0x20 && c < 0x7F) || c == L'\n' || letters.find(c) != std::wstring_view::npos ||
                            punctuation.find(c) != std::wstring_view::npos;
            EXPECT_TRUE(ok) << "U+" << std::hex << static_cast<unsigned>(c) << " in " << Show(e.vietnamese);
        }
    }
}

TEST(TextTableStructure, ValuesAreTranslationsWithTheKeysShape) {
    // Values that are the key itself: names that stay English and texts without words.
    const std::set<std::wstring_view> staysAsIs = {
        L"OK", L"Safe Mode", L"Registry", L"REGISTRY", L"Windows 11", L"Windows x64", L"File Explorer", L"{0}  •  {1}",
        L"{0}: {1}", L"0 B",
    };
    for (const auto& e : kEntries) {
        const std::string key = Show(e.english);
        EXPECT_EQ(e.vietnamese == e.english, staysAsIs.count(e.english) == 1) << key;
        // Prefixes are joined to an untranslated text after the lookup, so the ending must stay.
        for (const std::wstring_view ending : {L": ", L" ", L":", L"...", L"?", L"."}) {
            EXPECT_EQ(e.english.ends_with(ending), e.vietnamese.ends_with(ending))
                << key << " / ending \"" << Show(ending) << '"';
        }
        EXPECT_EQ(e.english.starts_with(L"..."), e.vietnamese.starts_with(L"...")) << key;
        EXPECT_EQ(std::count(e.english.begin(), e.english.end(), L'\n'),
                  std::count(e.vietnamese.begin(), e.vietnamese.end(), L'\n'))
            << key;
        // Names that stay English in every language.
        for (const std::wstring_view name : {L"OK", L"Windows", L"Safe Mode", L"MSI"}) {
            if (HasWord(e.english, name)) {
                EXPECT_TRUE(HasWord(e.vietnamese, name)) << key << " / " << Show(name);
            }
        }
        if (Core::Text::IContains(e.english, L"registry")) {
            EXPECT_TRUE(Core::Text::IContains(e.vietnamese, L"registry")) << key;
        }
    }
}

}  // namespace
}  // namespace Vantorel
