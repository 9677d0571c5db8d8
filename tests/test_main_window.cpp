// SPDX-License-Identifier: MIT
#include "main_window/form_font.h"
#include "support/mouse_gestures.h"
#include "ui_form1.h"

#include <QAccessible>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <vector>

namespace {

// A twip is 1/1440 inch, so at 96 pixels to the inch one pixel is 15 twips.
constexpr int twipsPerPixel = 15;

// Integer division drops remainders, so only multiples of 15 convert exactly. The numbers given in
// these tests all are: 10095 by 5025 twips gives 673 by 335 pixels.
QRect fromTwips(int left, int top, int width, int height) {
    return QRect(left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
                 height / twipsPerPixel);
}

// The window description applied to a plain widget, with none of the window's logic.
struct Window {
    // The controls are children of the form and are deleted with it; ui only points at them. A
    // Window on the stack therefore cleans up after itself, and control pointers taken from it
    // must not outlive it.
    QWidget form;
    Ui::Form1 ui;

    Window() { ui.setupUi(&form); }

    // Direct children only, so widgets nested inside a control are neither counted nor checked as
    // controls of their own.
    QList<QWidget *> controls() const {
        return form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    }

    // Null when no direct child of the form has that name, so callers check the result before they
    // use a name that comes from test data.
    QWidget *control(const QString &name) const {
        return form.findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    }

    // The controls in the order of the window's focus chain, whether or not they take the focus.
    QStringList focusChain() const {
        QStringList names;
        // The chain is a ring through the form itself, which makes the form both the start and the
        // end of the walk. Widgets nested inside a control are also in the ring, and the parent
        // test leaves them out so that a position in the result equals a tab index.
        for (QWidget *w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
            if (w->parentWidget() == &form)
                names << w->objectName();
        }
        return names;
    }

    // Tests that depend on keyboard focus need an active window, not just a visible one. The wait
    // returns false when it times out, so callers wrap the call in QVERIFY rather than go on
    // without focus.
    bool showActive() {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
};

// Records the reason of every focus-out event that reaches a widget.
class FocusOutReasons : public QObject {
public:
    // The filter is installed but not owned by the widget. It has to stay alive for as long as its
    // record is wanted, and Qt removes it when it is destroyed.
    explicit FocusOutReasons(QWidget *watched) { watched->installEventFilter(this); }

    // In order of arrival, so comparing the whole list also proves how many times the focus went
    // out.
    QList<Qt::FocusReason> reasons;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::FocusOut)
            reasons << static_cast<QFocusEvent *>(event)->reason();
        // False passes the event on, so the widget still handles its own focus loss while it is
        // being watched.
        return false;
    }
};

// Draws the widget without reading the screen, so it also works for widgets that were never shown.
// The image is in device pixels, which are more than the widget's own at a scale above 1.
QImage rendered(QWidget *widget) {
    return widget->grab().toImage();
}

// The match is exact, alpha included, so the colour must be opaque as QColor::rgb() returns it.
// Blended pixels at the edges of smoothed glyphs do not count; one fully covered pixel is enough.
bool containsColour(const QImage &image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Whether a control shows its whole caption within its own size.
bool captionFits(QWidget *control) {
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        // A button's size hint already includes its frame and padding, so it can be compared with
        // the outer size.
        const QSize needed = button->sizeHint();
        return needed.width() <= button->width() && needed.height() <= button->height();
    }
    if (auto *label = qobject_cast<QLabel *>(control)) {
        const QRect area = label->contentsRect();
        // The rectangle is measured with the label's own alignment and wrapping, since both decide
        // where the text lands. Text that is too long or too tall gives a rectangle reaching
        // beyond the contents area, and contains() then fails.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return area.contains(label->fontMetrics().boundingRect(area, flags, label->text()));
    }
    // A text box draws its line inside its frame.
    auto *box = qobject_cast<QLineEdit *>(control);
    // A control that is neither button, label nor line edit counts as not fitting, so a new kind
    // of control fails the layout tests until it gets a rule here.
    if (!box)
        return false;
    // The style option is filled in by hand because QLineEdit keeps its own initStyleOption()
    // protected. The line width has to be set before the style is asked for the contents, as the
    // frame is taken off by that amount.
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    const QRect line = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
    // Only the height is compared: a line edit scrolls text that is too wide, but cuts off text
    // that is too tall.
    return box->fontMetrics().height() <= line.height();
}

} // namespace

// Checks the window description and its custom controls without the program's logic. Qt Test runs
// each private slot as a test; a slot ending in _data fills a table first, and its partner then
// runs once per row, reading the columns with QFETCH. The tests share no window: each builds its
// own on the stack, so a click, caption or focus change in one cannot reach the next. Only
// process-wide state, such as the application font, clipboard and tooltip, carries over and has to
// be set or restored where it matters.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void window();
    void controls_data();
    void controls();
    void layoutFitsTheClientArea();
    void fontIgnoresTheDesktopDefault_data();
    void fontIgnoresTheDesktopDefault();
    void appearance_data();
    void appearance();
    void promptFont();
    void othersKeepTheDefaults();
    void textBoxesAreNamedByTheirCaptionLabels_data();
    void textBoxesAreNamedByTheirCaptionLabels();

    void tabOrder_data();
    void tabOrder();
    void noButtonIsDefault_data();
    void noButtonIsDefault();
    void noAccessKeys();
    void enterPressesAFocusedButtonAsSpaceDoes_data();
    void enterPressesAFocusedButtonAsSpaceDoes();
    void clickOnALabelMovesNoFocus();
    void clickOnQuitLeavesTheFocus();

    void textBoxReportsAMoveToAnotherControl_data();
    void textBoxReportsAMoveToAnotherControl();
    void textBoxIgnoresTheWindowLosingFocus_data();
    void textBoxIgnoresTheWindowLosingFocus();
    void textBoxDropsItsSelectionWhenLeft();

    void displayLineClick_data();
    void displayLineClick();
    void displayLineClickNeedsItsOwnLeftPress_data();
    void displayLineClickNeedsItsOwnLeftPress();
    void displayLineCaption_data();
    void displayLineCaption();
    void displayLineSelection_data();
    void displayLineSelection();
    void selectionKeepsTheLinesLook();
};

// Qt Test calls this once before the other tests. It has to come first because text widths decide
// whether captions fit, where they are cut and where a drag starts and ends.
void TestMainWindow::initTestCase() {
    // The program's own font, whatever fonts this machine has.
    main_window::useFormFont();
}

void TestMainWindow::window() {
    Window w;
    QCOMPARE(w.form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Form1"));
    // Only the size matters here, hence the zero position. Equal minimum and maximum sizes are
    // what keep the user from resizing the window.
    const QSize client = fromTwips(0, 0, 10095, 5025).size();
    QCOMPARE(w.form.size(), client);
    QCOMPARE(w.form.minimumSize(), client);
    QCOMPARE(w.form.maximumSize(), client);
    QCOMPARE(w.controls().size(), 16);
}

// The row name doubles as the object name of the control, which the test reads back with
// currentDataTag(). Renaming a row therefore makes the test look for another control.
void TestMainWindow::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("tabIndex");

    struct Row {
        const char *name;
        const char *kind;
        const char *caption;
        int left, top, width, height;
    };
    // In the order of the tab indices.
    const Row rows[] = {
        {"lblName", "QLabel", "Name", 120, 360, 1695, 255},
        {"lblDOB", "QLabel", "Date of Birth", 120, 960, 1815, 255},
        {"lblYears", "QLabel", "Years Service", 120, 1560, 1815, 255},
        {"txtName", "TextBox", "Text1", 2160, 240, 3135, 285},
        {"txtDOB", "TextBox", "Text1", 2160, 840, 1335, 285},
        {"txtYears", "TextBox", "Text1", 2160, 1440, 735, 285},
        {"cmdBuildComm", "ActionButton", "Build CommArea", 7680, 240, 2175, 495},
        {"cmdBuildBO", "ActionButton", "Build Business Object", 7680, 960, 2175, 495},
        {"cmdQuit", "ActionButton", "Quit", 8640, 1680, 1215, 495},
        {"lblBO1", "QLabel", "Business Object 1", 120, 2760, 1935, 375},
        {"lblBO2", "QLabel", "Business Object 2", 120, 3240, 2055, 495},
        {"lblBO1Content", "DisplayLine", "Label1", 2400, 2760, 5895, 255},
        {"lblBO2Content", "DisplayLine", "Label1", 2400, 3240, 5895, 255},
        {"lblMsg", "PromptLine", "Label1", 2400, 4320, 7335, 375},
        {"lblCommArea", "QLabel", "CommArea (Hexadecimal)", 120, 3840, 2175, 495},
        {"lblCommAreaContent", "DisplayLine", "Label1", 2400, 3720, 7335, 255},
    };
    // Counts up with the rows, so a control's position in the table is its expected place in the
    // focus chain: lblName is 0, txtName is 3 and lblCommAreaContent is 15. Moving or inserting a
    // row shifts the expectation for all rows after it.
    int tabIndex = 0;
    for (const Row &row : rows) {
        QTest::newRow(row.name) << row.kind << row.caption
                                << fromTwips(row.left, row.top, row.width, row.height)
                                << tabIndex++;
    }
}

void TestMainWindow::controls() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(int, tabIndex);

    Window w;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *control = w.control(name);
    QVERIFY(control);
    // The class name is compared exactly, so a plain QLabel standing where a DisplayLine is
    // expected fails, even where one derives from the other.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    // Labels, line edits and buttons all have a text property, which lets one line read the
    // caption of every kind.
    QCOMPARE(control->property("text").toString(), caption);
    QCOMPARE(control->geometry(), geometry);
    // The form is not shown in this test, so isVisible() would be false throughout. This asks
    // whether the control would appear once the form does.
    QVERIFY(control->isVisibleTo(&w.form));
    QVERIFY(control->isEnabled());
    QCOMPARE(w.focusChain().indexOf(name), tabIndex);
}

// Also run at QT_SCALE_FACTOR=2, where the window must double and keep its layout.
void TestMainWindow::layoutFitsTheClientArea() {
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));

    // Without the variable the expected scale is 1. At 2 the form keeps its logical size of 673 by
    // 335 while its image becomes 1346 by 670 pixels, which shows that it was really drawn at the
    // higher resolution.
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(w.form.devicePixelRatioF(), scale);
    QCOMPARE(w.form.grab().size(), w.form.size() * scale);

    const QList<QWidget *> controls = w.controls();
    for (QWidget *control : controls) {
        QVERIFY2(w.form.rect().contains(control->geometry()), qPrintable(control->objectName()));
        QVERIFY2(captionFits(control), qPrintable(control->objectName()));
        for (QWidget *other : controls) {
            // Controls may touch without overlapping. lblBO2Content covers rows 216 to 232 and
            // lblCommAreaContent starts at row 248; lblMsg and lblCommArea share row 288 but not a
            // column, as one starts at x 160 and the other ends at 152.
            if (other != control && other->geometry().intersects(control->geometry()))
                QFAIL(qPrintable(control->objectName() + " overlaps " + other->objectName()));
        }
    }
}

void TestMainWindow::fontIgnoresTheDesktopDefault_data() {
    QTest::addColumn<QFont>("desktopFont");
    QTest::newRow("Noto Sans 10") << QFont(QStringLiteral("Noto Sans"), 10);
    QTest::newRow("Cantarell 11") << QFont(QStringLiteral("Cantarell"), 11);
    QTest::newRow("DejaVu Serif 11") << QFont(QStringLiteral("DejaVu Serif"), 11);
}

void TestMainWindow::fontIgnoresTheDesktopDefault() {
    QFETCH(QFont, desktopFont);
    const QFont original = QApplication::font();
    QApplication::setFont(desktopFont);
    // A failed check returns from the function at once, so the font is put back by a guard rather
    // than by a last line. The application font would otherwise stay changed for the tests that
    // follow.
    const auto restore = qScopeGuard([&] { QApplication::setFont(original); });

    // Built after the desktop font is set, because a window takes over the application font
    // wherever its description does not name one.
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    for (QWidget *control : w.controls()) {
        control->ensurePolished();
        // QFontInfo tells which font was actually found, while control->font() only tells which
        // was asked for. A missing family replaced by another one shows up here.
        const QFontInfo shown(control->font());
        const QByteArray what = (control->objectName() + ": " + shown.family()).toUtf8();
        QVERIFY2(shown.family() == QStringLiteral("DejaVu Sans"), what.constData());
        // At 96 pixels to the inch these are 13 pixels for the message line and 12 for the other
        // controls. Both values are exact in binary, so they can be compared with ==.
        QVERIFY2(shown.pointSizeF() == (control == w.ui.lblMsg ? 9.75 : 9.0), what.constData());
        QVERIFY2(captionFits(control), what.constData());
    }
}

void TestMainWindow::appearance_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");

    const QColor white(255, 255, 255);
    const QColor blue(0, 0, 255);
    QTest::newRow("lblBO1Content") << white << blue;
    QTest::newRow("lblBO2Content") << white << blue;
    QTest::newRow("lblCommAreaContent") << white << blue;
    // An invalid colour stands for no background of its own: the test then expects the label not
    // to fill its background and skips the background colour checks.
    QTest::newRow("lblMsg") << QColor() << QColor(255, 0, 0);
}

void TestMainWindow::appearance() {
    QFETCH(QColor, background);
    QFETCH(QColor, text);

    Window w;
    QWidget *label = w.control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(label);
    // Both groups are checked so that the colours stay the same when the window is not the active
    // one.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(label->palette().color(group, QPalette::WindowText), text);
        if (background.isValid())
            QCOMPARE(label->palette().color(group, QPalette::Window), background);
    }
    QCOMPARE(label->autoFillBackground(), background.isValid());

    // The palette only says which colours are set. The image proves that they are drawn: the text
    // colour somewhere, and the background in the bottom right corner, where these short captions
    // do not reach.
    const QImage image = rendered(label);
    QVERIFY(containsColour(image, text.rgb()));
    if (background.isValid())
        QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), background.rgb());
}

// Looks at the font that is asked for, including weight and style, where the desktop font test
// looks at the family and size that were found.
void TestMainWindow::promptFont() {
    Window w;
    w.ui.lblMsg->ensurePolished();
    const QFont font = w.ui.lblMsg->font();
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSizeF(), 9.75);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    QVERIFY(!font.strikeOut());
}

void TestMainWindow::othersKeepTheDefaults() {
    Window w;
    const QStringList coloured = {"lblBO1Content", "lblBO2Content", "lblCommAreaContent", "lblMsg"};
    for (QWidget *control : w.controls()) {
        const QByteArray name = control->objectName().toLatin1();
        // Qt sets this attribute when a widget is given a font of its own, not when it inherits
        // one. Only lblMsg may have one, so a change to the form's font reaches the others.
        QVERIFY2(control == w.ui.lblMsg || !control->testAttribute(Qt::WA_SetFont),
                 name.constData());
        QVERIFY2(control->styleSheet().isEmpty(), name.constData());
        if (!coloured.contains(control->objectName())) {
            QVERIFY2(!control->testAttribute(Qt::WA_SetPalette), name.constData());
            QVERIFY2(!control->autoFillBackground(), name.constData());
        }
    }
}

// Row names are text boxes, and the column holds the label whose caption a screen reader should
// announce for the box.
void TestMainWindow::textBoxesAreNamedByTheirCaptionLabels_data() {
    QTest::addColumn<QString>("captionLabel");
    QTest::newRow("txtName") << "lblName";
    QTest::newRow("txtDOB") << "lblDOB";
    QTest::newRow("txtYears") << "lblYears";
}

void TestMainWindow::textBoxesAreNamedByTheirCaptionLabels() {
    QFETCH(QString, captionLabel);

    Window w;
    auto *box = w.form.findChild<TextBox *>(QString::fromLatin1(QTest::currentDataTag()));
    auto *label = w.form.findChild<QLabel *>(captionLabel);
    QVERIFY(box && label);
    // The interface belongs to Qt's accessibility cache and must not be deleted here. Since
    // noAccessKeys() allows no buddies, the name cannot come from a label's buddy link.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), label->text());
}

void TestMainWindow::tabOrder_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("buildBOEnabled");
    QTest::addColumn<QStringList>("visited");

    // The lists start after txtName, which has the focus first, and end with it, so each also
    // proves that the chain wraps round. Qt reports Shift+Tab as a key of its own, Key_Backtab.
    QTest::newRow("Tab") << Qt::Key_Tab << true
                         << QStringList{"txtDOB",     "txtYears", "cmdBuildComm",
                                        "cmdBuildBO", "cmdQuit",  "txtName"};
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << true
                               << QStringList{"cmdQuit",  "cmdBuildBO", "cmdBuildComm",
                                              "txtYears", "txtDOB",     "txtName"};
    QTest::newRow("Tab past disabled button")
        << Qt::Key_Tab << false
        << QStringList{"txtDOB", "txtYears", "cmdBuildComm", "cmdQuit", "txtName"};
}

void TestMainWindow::tabOrder() {
    QFETCH(Qt::Key, key);
    QFETCH(bool, buildBOEnabled);
    QFETCH(QStringList, visited);

    Window w;
    w.ui.cmdBuildBO->setEnabled(buildBOEnabled);
    QVERIFY(w.showActive());
    QCOMPARE(QApplication::focusWidget(), w.ui.txtName);

    QStringList actual;
    for (qsizetype i = 0; i < visited.size(); ++i) {
        // Each key goes to the widget that has the focus at that moment, as a user's would, so one
        // wrong step also shows in the names after it.
        QTest::keyClick(QApplication::focusWidget(), key);
        actual << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(actual, visited);
}

void TestMainWindow::noButtonIsDefault_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Esc") << Qt::Key_Escape;
}

void TestMainWindow::noButtonIsDefault() {
    QFETCH(Qt::Key, key);

    Window w;
    QVERIFY(w.showActive());
    QList<QPushButton *> buttons = w.form.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 3);
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers to
    // the spies.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton *button : buttons) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }

    // Pressed in a text box, where Return, Enter and Esc would reach a default or cancel button if
    // the window had one. The spies cover all three buttons, so it does not matter which would
    // have answered.
    QTest::keyClick(w.ui.txtName, key);
    for (const auto &spy : clicks)
        QCOMPARE(spy->count(), 0);
}

// Space is the reference: the same checks run for it as for both Enter keys. The keypad key
// carries the keypad modifier, as it does on a real keyboard.
void TestMainWindow::enterPressesAFocusedButtonAsSpaceDoes_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// Down while the key is held, one click when it is released, none for the held key's repeats.
void TestMainWindow::enterPressesAFocusedButtonAsSpaceDoes() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Window w;
    QVERIFY(w.showActive());
    for (QPushButton *button : w.form.findChildren<QPushButton *>()) {
        const QByteArray name = button->objectName().toLatin1();
        button->setFocus(Qt::TabFocusReason);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyPress(button, key, modifiers);
        QVERIFY2(button->isDown(), name.constData());
        // The last argument marks the event as an automatic repeat. It is built and sent by hand
        // because QTest::keyPress() sends only fresh presses; a button that clicked on each repeat
        // would fire many times while the key is held.
        QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(button, &repeat);
        QCOMPARE(clicked.count(), 0);
        QTest::keyRelease(button, key, modifiers);
        QVERIFY2(!button->isDown(), name.constData());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), button);
    }
}

// An ampersand in a button's caption, or in the caption of a label with a buddy, would create an
// Alt shortcut. Both ways are ruled out.
void TestMainWindow::noAccessKeys() {
    Window w;
    for (QWidget *control : w.controls()) {
        const QString caption = control->property("text").toString();
        QVERIFY2(!caption.contains(u'&'), qPrintable(control->objectName()));
        if (auto *label = qobject_cast<QLabel *>(control))
            QVERIFY2(!label->buddy(), qPrintable(control->objectName()));
    }
}

void TestMainWindow::clickOnALabelMovesNoFocus() {
    Window w;
    QVERIFY(w.showActive());
    w.ui.txtDOB->setFocus();
    // Created after the focus has moved to txtDOB, so that only what the clicks below cause is
    // counted.
    QSignalSpy lostFocus(w.ui.txtDOB, &TextBox::lostFocus);

    // The search also finds classes derived from QLabel, so the display lines, which react to
    // clicks themselves, are covered too.
    for (QLabel *label : w.form.findChildren<QLabel *>()) {
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY2(w.ui.txtDOB->hasFocus(), qPrintable(label->objectName()));
    }
    QCOMPARE(lostFocus.count(), 0);
}

// Quit differs here from cmdBuildComm, which does take the focus when clicked: a user can quit
// from a half-filled text box without that box reporting that it was left.
void TestMainWindow::clickOnQuitLeavesTheFocus() {
    Window w;
    QVERIFY(w.showActive());
    QSignalSpy lostFocus(w.ui.txtName, &TextBox::lostFocus);
    QSignalSpy quit(w.ui.cmdQuit, &QPushButton::clicked);

    QTest::mouseClick(w.ui.cmdQuit, Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
    QVERIFY(w.ui.txtName->hasFocus());
    QCOMPARE(lostFocus.count(), 0);
}

// The ways in which the focus can go from txtName to another control of the same window. The
// metatype declaration lets the values be stored in a test table.
enum class FocusMove { TabKey, ClickOnTextBox, ClickOnButton, Handler };
Q_DECLARE_METATYPE(FocusMove)

void TestMainWindow::textBoxReportsAMoveToAnotherControl_data() {
    QTest::addColumn<FocusMove>("move");
    QTest::addColumn<QString>("destination");
    QTest::newRow("Tab") << FocusMove::TabKey << "txtDOB";
    QTest::newRow("click on a text box") << FocusMove::ClickOnTextBox << "txtYears";
    QTest::newRow("click on a button") << FocusMove::ClickOnButton << "cmdBuildComm";
    QTest::newRow("handler sets the focus") << FocusMove::Handler << "txtYears";
}

void TestMainWindow::textBoxReportsAMoveToAnotherControl() {
    QFETCH(FocusMove, move);
    QFETCH(QString, destination);

    Window w;
    QVERIFY(w.showActive());
    QWidget *target = w.control(destination);
    QSignalSpy lostFocus(w.ui.txtName, &TextBox::lostFocus);
    QSignalSpy clicked(w.ui.cmdBuildComm, &QPushButton::clicked);
    // The report must come before the click of the button that took the focus.
    connect(w.ui.txtName, &TextBox::lostFocus, &w.form, [&] { QCOMPARE(clicked.count(), 0); });

    switch (move) {
    case FocusMove::TabKey:
        QTest::keyClick(w.ui.txtName, Qt::Key_Tab);
        break;
    // Both clicks are made in the same way; the rows differ in the destination, as a button also
    // has a click of its own whose order matters.
    case FocusMove::ClickOnTextBox:
    case FocusMove::ClickOnButton:
        QTest::mouseClick(target, Qt::LeftButton);
        break;
    case FocusMove::Handler:
        target->setFocus();
        break;
    }
    QCOMPARE(QApplication::focusWidget(), target);
    // Exactly one report: none would lose the move, and two would run whatever listens to it
    // twice.
    QCOMPARE(lostFocus.count(), 1);
}

// The ways in which txtName can lose the keyboard while no other control of its window gets it.
enum class WindowFocusLoss { MenuPopup, OtherWindowActivated, WindowClosed };
Q_DECLARE_METATYPE(WindowFocusLoss)

void TestMainWindow::textBoxIgnoresTheWindowLosingFocus_data() {
    QTest::addColumn<WindowFocusLoss>("loss");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::newRow("menu pops up") << WindowFocusLoss::MenuPopup << Qt::PopupFocusReason;
    QTest::newRow("another window activated")
        << WindowFocusLoss::OtherWindowActivated << Qt::ActiveWindowFocusReason;
    QTest::newRow("window closed") << WindowFocusLoss::WindowClosed << Qt::ActiveWindowFocusReason;
}

void TestMainWindow::textBoxIgnoresTheWindowLosingFocus() {
    QFETCH(WindowFocusLoss, loss);
    QFETCH(Qt::FocusReason, reason);

    Window w;
    QVERIFY(w.showActive());
    QSignalSpy lostFocus(w.ui.txtName, &TextBox::lostFocus);
    FocusOutReasons focusOuts(w.ui.txtName);

    // Declared outside the switch so that the menu or window is still open when the results are
    // compared.
    QMenu menu;
    QWidget otherWindow;
    switch (loss) {
    case WindowFocusLoss::MenuPopup:
        menu.addAction(QStringLiteral("Copy"));
        // Unlike exec(), popup() returns at once, so the test can go on while the menu is open.
        menu.popup(w.ui.txtName->mapToGlobal(QPoint(4, 4)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        break;
    case WindowFocusLoss::OtherWindowActivated:
        otherWindow.show();
        otherWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherWindow));
        break;
    case WindowFocusLoss::WindowClosed:
        w.form.close();
        break;
    }
    // Proves that the focus-out event did arrive, once and for the expected reason. Without this,
    // a box that never lost the focus would also pass the check for no reports.
    QCOMPARE(focusOuts.reasons, QList<Qt::FocusReason>{reason});
    QCOMPARE(lostFocus.count(), 0);
}

// The box still behaves as a line edit when left: its selection goes, and editing ends.
void TestMainWindow::textBoxDropsItsSelectionWhenLeft() {
    Window w;
    QVERIFY(w.showActive());
    w.ui.txtName->setFocus();
    w.ui.txtName->setText(QStringLiteral("Your Name"));
    w.ui.txtName->selectAll();
    QVERIFY(w.ui.txtName->hasSelectedText());
    QSignalSpy editingFinished(w.ui.txtName, &QLineEdit::editingFinished);
    // Tab moves the focus inside the window, the same case in which the box reports lostFocus;
    // that extra signal must not replace what QLineEdit does when it is left.
    QTest::keyClick(w.ui.txtName, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.ui.txtDOB);
    QVERIFY(!w.ui.txtName->hasSelectedText());
    QCOMPARE(editingFinished.count(), 1);
}

void TestMainWindow::displayLineClick_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedInside");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left, released inside") << Qt::LeftButton << true << 1;
    QTest::newRow("left, released outside") << Qt::LeftButton << false << 0;
    QTest::newRow("right") << Qt::RightButton << true << 0;
    QTest::newRow("middle") << Qt::MiddleButton << true << 0;
}

void TestMainWindow::displayLineClick() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedInside);
    QFETCH(int, clicks);

    Window w;
    QVERIFY(w.showActive());
    DisplayLine *line = w.ui.lblBO1Content;
    QSignalSpy clicked(line, &DisplayLine::clicked);
    const QPoint inside = line->rect().center();
    // Four pixels past the right edge at the same height. The release is still sent to the line,
    // as happens in real use, where the pressed widget keeps receiving the mouse until the button
    // goes up.
    const QPoint outside(line->width() + 4, inside.y());

    QTest::mousePress(line, button, {}, inside);
    QTest::mouseRelease(line, button, {}, releasedInside ? inside : outside);
    QCOMPARE(clicked.count(), clicks);
}

// Events sent directly, since QTest keeps track of the buttons it has pressed.
using MouseEvents = QList<std::pair<QEvent::Type, Qt::MouseButton>>;

void TestMainWindow::displayLineClickNeedsItsOwnLeftPress_data() {
    QTest::addColumn<MouseEvents>("events");
    QTest::addColumn<int>("clicks");
    const auto press = QEvent::MouseButtonPress;
    const auto release = QEvent::MouseButtonRelease;
    // A release alone is not a click. A right press must not prepare the line for a left release,
    // and a finished click must use up its press, so left press, release, release counts 1 and not
    // 2.
    QTest::newRow("right press, left release")
        << MouseEvents{{press, Qt::RightButton}, {release, Qt::LeftButton}} << 0;
    QTest::newRow("a second left release after a click") << MouseEvents{{press, Qt::LeftButton},
                                                                        {release, Qt::LeftButton},
                                                                        {release, Qt::LeftButton}}
                                                         << 1;
}

void TestMainWindow::displayLineClickNeedsItsOwnLeftPress() {
    QFETCH(MouseEvents, events);
    QFETCH(int, clicks);
    Window w;
    QVERIFY(w.showActive());
    DisplayLine *line = w.ui.lblBO1Content;
    QSignalSpy clicked(line, &DisplayLine::clicked);
    const QPointF inside = line->rect().center();
    for (const auto &[type, button] : events) {
        // Qt gives the buttons held after the event, so a press includes its own button and a
        // release no longer does.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, inside, line->mapToGlobal(inside), button, held, {});
        QApplication::sendEvent(line, &event);
    }
    QCOMPARE(clicked.count(), clicks);
}

void TestMainWindow::displayLineCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << "Your Name | 01 Jan 1996 | 0" << false;
    QString bytes;
    for (int i = 0; i < 60; ++i)
        bytes += QStringLiteral(" %1").arg(i, 2, 16, QChar(u'0')).toUpper();
    QTest::newRow("wider than the line") << bytes << true;
}

void TestMainWindow::displayLineCaption() {
    QFETCH(QString, caption);
    QFETCH(bool, cut);

    Window w;
    QVERIFY(w.showActive());
    DisplayLine *line = w.ui.lblCommAreaContent;
    line->setText(caption);

    // Cutting is a matter of drawing only: the text and the accessible name keep the whole
    // caption, so nothing is lost to code or to a screen reader.
    QCOMPARE(line->text(), caption);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(line);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), caption);

    // What the line draws must look exactly like a plain label showing the expected caption.
    const QString expected =
        cut ? line->fontMetrics().elidedText(caption, Qt::ElideRight, line->width()) : caption;
    // Checks the table against the font in use. If the long caption fitted, or the short one did
    // not, the comparison below would test the wrong case.
    QCOMPARE(expected.endsWith(u'…'), cut);
    // Has the same parent as the line, and so the same inherited font, and gets its size and
    // colours before the images are compared pixel by pixel.
    QLabel reference(expected, &w.form);
    reference.setGeometry(line->geometry());
    reference.setPalette(line->palette());
    reference.setAutoFillBackground(true);
    QCOMPARE(rendered(line), rendered(&reference));

    const QPoint inside = line->rect().center();
    // Sent directly, so the test need not hover and wait. The tip appears only when the caption is
    // cut, since it would otherwise repeat what is already visible.
    QHelpEvent help(QEvent::ToolTip, inside, line->mapToGlobal(inside));
    QApplication::sendEvent(line, &help);
    QCOMPARE(QToolTip::isVisible(), cut);
    if (cut)
        QCOMPARE(QToolTip::text(), caption);
    // There is one tooltip for the whole application, so it is taken down before the next row asks
    // whether one is visible.
    QToolTip::hideText();
}

// The CommArea line's caption as the window shows it: wider than the line, so cut.
const QString kCommAreaCaption = QStringLiteral(" E8 96 A4 99 40 D5 81 94 85") +
                                 QStringLiteral(" 40").repeated(21) +
                                 QStringLiteral(" 01 99 60 10 1F 00 00");

enum class Gesture {
    Click,
    DragOverTheFirstByte,
    DragPastTheCut,
    DoubleClick,
    DragThenShiftRight,
    DragThenSelectAll
};
Q_DECLARE_METATYPE(Gesture)

// Where the boundary after a caption's first characters falls, as a left-aligned line draws it.
int boundaryX(const QLabel *line, const QString &caption, int characters) {
    return line->contentsRect().left() + line->margin() +
           line->fontMetrics().horizontalAdvance(caption.left(characters));
}

void drag(QWidget *line, int fromX, int toX) {
    const qreal y = line->height() / 2;
    mouse_gestures::drag(line, QPointF(fromX, y), QPointF(toX, y));
}

void TestMainWindow::displayLineSelection_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<int>("clicks");

    const QString line = QStringLiteral("lblCommAreaContent");
    // The test puts this text on the clipboard beforehand. A row that expects it says that nothing
    // was selected, so the copy had nothing to replace it with.
    const QString untouched = QStringLiteral("untouched");
    QTest::newRow("a click selects nothing") << line << Gesture::Click << untouched << 1;
    QTest::newRow("drag over the first byte") << line << Gesture::DragOverTheFirstByte << "E8" << 1;
    // The drag starts after the leading space, so 110 of the 111 characters are expected,
    // including those the line has no room to show.
    QTest::newRow("drag past the cut copies to the end")
        << line << Gesture::DragPastTheCut << kCommAreaCaption.mid(1) << 1;
    // A double click is two presses and two releases, hence two clicks. It takes the leading space
    // along, unlike the drags.
    QTest::newRow("double click selects all")
        << line << Gesture::DoubleClick << kCommAreaCaption << 2;
    QTest::newRow("Shift+Right extends") << line << Gesture::DragThenShiftRight << "E8 96" << 1;
    QTest::newRow("Ctrl+A selects all")
        << line << Gesture::DragThenSelectAll << kCommAreaCaption << 1;
    QTest::newRow("double click on a summary line")
        << QStringLiteral("lblBO1Content") << Gesture::DoubleClick << untouched << 2;
    QTest::newRow("a summary line is not selectable")
        << QStringLiteral("lblBO1Content") << Gesture::DragOverTheFirstByte << untouched << 1;
}

// Selecting on the line copies what the user selected; a click still moves no focus and
// every press and release on the line is still its click.
void TestMainWindow::displayLineSelection() {
    QFETCH(QString, line);
    QFETCH(Gesture, gesture);
    QFETCH(QString, copied);
    QFETCH(int, clicks);

    Window w;
    QVERIFY(w.showActive());
    auto *shown = w.form.findChild<DisplayLine *>(line);
    QVERIFY(shown);
    shown->setText(kCommAreaCaption);
    // The caption has to be cut on both lines used here, or dragging past the cut would prove
    // nothing.
    QVERIFY(shown->shownCaption().endsWith(u'…'));
    QSignalSpy clicked(shown, &DisplayLine::clicked);
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));

    const int firstByte = boundaryX(shown, kCommAreaCaption, 1);
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(firstByte, shown->height() / 2));
        break;
    case Gesture::DragOverTheFirstByte:
        drag(shown, firstByte, boundaryX(shown, kCommAreaCaption, 3));
        break;
    case Gesture::DragPastTheCut:
        // The last pixel column still inside the line, beyond the characters that are shown.
        drag(shown, firstByte, shown->width() - 1);
        break;
    case Gesture::DoubleClick:
        mouse_gestures::doubleClick(shown, QPointF(firstByte, shown->height() / 2));
        break;
    case Gesture::DragThenShiftRight:
        drag(shown, firstByte, boundaryX(shown, kCommAreaCaption, 3));
        // The drag ends at boundary 3, and three steps extend it to 6, so the selection grows from
        // "E8" to "E8 96".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
        break;
    case Gesture::DragThenSelectAll:
        drag(shown, firstByte, boundaryX(shown, kCommAreaCaption, 3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        break;
    }
    const bool selected = copied != QStringLiteral("untouched");
    // Selecting gives the line the focus, which the copy keys need; otherwise the focus stays in
    // txtName. The cast gives both branches a common pointer type.
    QCOMPARE(QApplication::focusWidget(), selected ? static_cast<QWidget *>(shown) : w.ui.txtName);
    // Goes to whichever widget has the focus. When nothing was selected that is txtName, and the
    // clipboard must then keep its old text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(shown->text(), kCommAreaCaption);
}

// Outside the selection the line looks as before; the selection shows in the selection's colours.
void TestMainWindow::selectionKeepsTheLinesLook() {
    Window w;
    QVERIFY(w.showActive());
    DisplayLine *line = w.ui.lblCommAreaContent;
    line->setText(kCommAreaCaption);
    const QImage before = rendered(line);
    const int from = boundaryX(line, kCommAreaCaption, 1);
    // Boundary 6 lies after the second byte, so the drag selects "E8 96" and leaves a space before
    // it and the rest of the caption behind it to compare.
    const int to = boundaryX(line, kCommAreaCaption, 6);
    drag(line, from, to);
    const QImage after = rendered(line);

    // The Active group is the right one because the window is active while the line is drawn.
    const QRgb highlight = line->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb highlightedText =
        line->palette().color(QPalette::Active, QPalette::HighlightedText).rgb();
    // Covers columns from + 1 to to - 2. One or two columns at each edge are left out here and
    // below, as a glyph or the rounding of a boundary may spill over there. Widget positions are
    // used directly as image columns, which needs a device pixel ratio of 1.
    const QImage selected = after.copy(QRect(from + 1, 0, to - from - 2, after.height()));
    QVERIFY(containsColour(selected, highlight));
    QVERIFY(containsColour(selected, highlightedText));
    for (const QRect outside : {QRect(0, 0, from - 1, after.height()),
                                QRect(to + 1, 0, after.width() - to - 1, after.height())})
        QCOMPARE(after.copy(outside), before.copy(outside));
}

// Makes the QApplication that widgets, fonts and the clipboard need, then runs the tests. The
// generated file below it is included because the class with Q_OBJECT is defined in a source file,
// not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
