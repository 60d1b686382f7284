// The list texts of dialogs and detail panels, as a table.
#include "app/L.h"
#include "ui/kit/DialogText.h"

#include <gtest/gtest.h>

namespace Vantorel::Ui {
namespace {

TEST(DialogText, TheFirstOfALongListAndWhatIsLeftOver) {
    struct Case {
        size_t count, max, lines, more;
        const wchar_t *andMore, *plusMore;
    };
    const Case cases[] = {
        {0, 3, 0, 0, L"", L""},
        {3, 3, 3, 0, L"", L""},
        {4, 3, 3, 1, L"... and 1 more", L"  + 1"},
        {11, 8, 8, 3, L"... and 3 more", L"  + 3"},
        {2, 0, 0, 2, L"... and 2 more", L"  + 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> items;
        for (size_t i = 0; i < c.count; ++i) items.push_back(L"n" + std::to_wstring(i));
        const DialogText::Capped capped = DialogText::FirstOf(items, c.max);
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.max);
        ASSERT_EQ(capped.lines.size(), c.lines);
        if (!capped.lines.empty()) EXPECT_EQ(capped.lines.front(), L"\u2022 n0");
        EXPECT_EQ(capped.more, c.more);
        EXPECT_EQ(DialogText::AndMore(capped.more), c.andMore);
        EXPECT_EQ(DialogText::PlusMore(capped.more), c.plusMore);
    }
    L::Vi = true;
    EXPECT_EQ(DialogText::AndMore(2), L"... v\u00e0 2 m\u1ee5c n\u1eefa");
    L::Vi = false;
}

TEST(DialogText, ConfirmationBulletsAndErrorLines) {
    EXPECT_EQ(DialogText::BulletLines({}), L"");
    EXPECT_EQ(DialogText::BulletLines({L"Acme Zip", L"Other"}), L"\u2022 Acme Zip\n\u2022 Other");
    EXPECT_EQ(DialogText::FirstLines({L"a", L"b"}, 2), L"a\nb");
    EXPECT_EQ(DialogText::FirstLines({L"a", L"b", L"c"}, 2), L"a\nb\n\u2026");
    EXPECT_EQ(DialogText::FirstOf({L"denied"}, 40, DialogText::Cross).lines.front(), L"\u2717 denied");
}

}  // namespace
}  // namespace Vantorel::Ui
