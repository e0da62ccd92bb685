// Window services and owner-drawn faces: the drop-down height kept on the
// screen, shortened texts, twips to screen, and the character boxes.
#include "framework/forms/FormDrawing.h"
#include "framework/forms/PictureBox.h"
#include "framework/StartupState.h"
#include "framework/forms/WindowServices.h"

#include "platform/os/tests/QtPrinters.h"
#include "support/WidgetsApp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace framework;

TEST(WindowServices, comboDropHeightStaysOnTheScreen)
{
    ensureWidgetsApp();
    resetStartupState();
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The expected count is the free height divided by 15 pixels a row. On a 600 pixel high
    // screen, a combo of height 20 at top 100 has 600 - 100 - 20 = 480 pixels below it, so 32
    // rows. Near the bottom the list opens upwards and the same figure results. The 10 of the
    // first case is Qt's own default.
    const struct {
        int items, top, visible;
    } cases[] = {
        {5, 10, 10},                                               // 5 items or fewer: untouched
        {8, 10, 8},                                                // fits below
        {200, 100, (screenHeight - 100 - 20) / 15},                // upper half, cut at the bottom
        {200, screenHeight - 100, (screenHeight - 100 - 20) / 15}, // lower half, cut at the top
    };
    for (const auto &c : cases) {
        QWidget form;
        // The form starts at the top and is as high as the screen, so a combo's top in the form is
        // close to its top on the screen.
        form.setGeometry(0, 0, 300, screenHeight);
        auto *combo = new QComboBox(&form);
        for (int i = 0; i < c.items; ++i)
            combo->addItem(QString::number(i));
        combo->setGeometry(0, c.top, 100, 20);
        form.show();
        api_FitComboDropHeight(combo);
        EXPECT_EQ(combo->maxVisibleItems(), c.visible) << c.items << " " << c.top;
    }
}

TEST(WindowServices, compactTextAndClientToScreen)
{
    ensureWidgetsApp();
    resetStartupState();
    QWidget form;
    form.move(100, 50);
    auto *control = new QWidget(&form);
    control->resize(60, 20);
    form.show();
    const QString path = "/very/long/path/to/the/installation/folder/SaiNOX.MDB";
    const QString middle = api_CompactText(&form, control, path, DT_PATH_ELLIPSIS);
    EXPECT_TRUE(middle.contains(QChar(0x2026)));
    EXPECT_TRUE(middle.endsWith("B"));
    // The control is 60 pixels wide and the text may fill 58 of them, measured in the form's font.
    EXPECT_LE(QFontMetrics(form.font()).horizontalAdvance(middle), 58);
    // Without the ellipsis flag the text comes back whole, even though it is too wide.
    EXPECT_EQ(api_CompactText(&form, control, path, 0), path);

    int x = 150, y = 300; // 10 and 20 pixels
    // x and y go in as twips and are overwritten with the result. The last argument chooses its
    // unit: false gives pixels, true gives twips.
    EXPECT_TRUE(api_ClientToScreenTwips(&form, x, y, false));
    const QPoint screen = form.mapToGlobal(QPoint(10, 20));
    EXPECT_EQ(QPoint(x, y), screen);
    // Set again because the first call replaced both values.
    x = 150, y = 300;
    api_ClientToScreenTwips(&form, x, y, true);
    EXPECT_EQ(QPoint(x, y), screen * 15);
}

TEST(FormDrawing, oneBoxPerPositionColouredWhereTyped)
{
    ensureWidgetsApp();
    QLineEdit edit;
    edit.setMaxLength(4);
    edit.setText("ab");
    PictureBox box;
    // Four boxes and three gaps: 4 * 10 + 3 = 43. The boxes therefore start at 0, 11, 22 and 33,
    // the columns probed below.
    box.resize(43, 10); // boxes of 10 pixels, 1 apart
    frm_DessinerCases(&edit, &box);
    const QImage &img = box.canvas();
    const QRgb typed = box.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb empty = box.palette().color(QPalette::Inactive, QPalette::Mid).rgb();
    // If the palette gave both the same colour, the pixel checks below would prove nothing.
    ASSERT_NE(typed, empty);
    EXPECT_EQ(img.pixel(0, 5), typed);
    EXPECT_EQ(img.pixel(11, 5), typed);
    EXPECT_EQ(img.pixel(22, 5), empty);
    EXPECT_EQ(img.pixel(33, 5), empty);
    EXPECT_EQ(img.pixel(9, 5), box.backColor().rgb()); // the gap between boxes

    // QLineEdit starts with a maximum length of 32767, which has to be read as no limit rather
    // than as that many boxes.
    QLineEdit unlimited; // no maximum length: nothing drawn
    PictureBox other;
    other.resize(20, 10);
    const QImage before = other.canvas();
    frm_DessinerCases(&unlimited, &other);
    EXPECT_EQ(other.canvas(), before);
}
