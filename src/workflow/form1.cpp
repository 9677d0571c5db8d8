// SPDX-License-Identifier: MIT
#include "workflow/form1.h"

#include "main_window/form_font.h"
#include "platform/date_conversions.h"
#include "platform/input_focus.h"
#include "platform/number_conversions.h"
#include "workflow/commarea_actions.h"
#include "workflow/handler_guard.h"
#include "workflow/message_box.h"
#include "workflow/record_window_calls.h"
#include "workflow/refusal_box.h"

#include <QApplication>

using automation::Object;

namespace {

const QString kSampleClass = QStringLiteral("MoxBOS.Sample");
const QString kBufferClass = QStringLiteral("Mox.Buffer");

const QString kPromptReadyForCommArea = QStringLiteral("Enter details, and click 'Build CommArea'");
const QString kPromptReadyForObject2 =
    QStringLiteral("Click 'Build Business Object' to build a business object from the CommArea");

// The year has two digits here, and txtDOBLostFocus parses this same text whenever the box is
// left, so the century of a stored date comes from parseDate. The summary pattern below shows all
// four digits, which makes the century visible.
const QString kTextBoxDatePattern = QStringLiteral("dd/mm/yy");
const QString kSummaryDatePattern = QStringLiteral("dd mmm yyyy");

// Where the window asks to be placed, in pixels (1350, 1425 twips).
constexpr QPoint kWindowPosition(90, 95);

// Reads a property and holds the component to the kind it promises.
template <class T> T read(const Object &object, const QString &member) {
    const QVariant value = object.get(member);
    // Checked before the conversion because QVariant::value converts silently: a string "12" read
    // as qint16 would become 12, and a value that cannot convert would become a default one.
    automation::requireKind(value, QMetaType::fromType<T>(), member);
    return value.value<T>();
}

} // namespace

// The order matters. setupUi creates the widgets that connectHandlers and the CommArea actions
// take, and formLoad comes last because its first display of the CommArea line goes through
// m_commAreaActions.
Form1::Form1(const automation::Registry &registry, QWidget *parent)
    : QWidget(parent), m_refusalBox(new RefusalBox(this)) {
    main_window::useFormFont();
    m_ui.setupUi(this);
    // Its size is fixed, so it offers no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    move(kWindowPosition);
    new platform::InputFocusFollower(this);
    connectHandlers();
    // The business object and buffer are passed as functions, not values: formLoad has not created
    // them yet, and each use must see what m_state holds at that moment.
    m_commAreaActions =
        new CommAreaActions({this, m_ui.lblCommAreaContent, [this] { return buffer(); },
                             [this] { return m_state.objBO1; }, [this] { showOpenedCommArea(); },
                             programsFrom(registry), suitesFrom(registry)},
                            this);
    formLoad(registry);
}

void Form1::connectHandlers() {
    // Wraps a text box's handler for lostFocus. The handler takes no argument, so whatever it
    // needs to know of how the box was left is put in m_leftByPress first.
    const auto departure = [this](void (Form1::*handler)()) {
        return [this, handler](Qt::FocusReason reason) {
            // Focus that moves because the refusal box is handing it back is not the user leaving
            // a box, so no entry is checked or stored for it.
            if (m_refusalBox->returningFocus())
                return;
            // True only while a mouse button is still down as the focus goes. refuse() passes it
            // on to the refusal box, so it must be set before the handler runs.
            m_leftByPress =
                reason == Qt::MouseFocusReason && QApplication::mouseButtons() != Qt::NoButton;
            guardedHandler(this, handler)();
        };
    };
    const auto click = [this](void (Form1::*handler)()) { return guardedHandler(this, handler); };
    connect(m_ui.txtName, &TextBox::lostFocus, this, departure(&Form1::txtNameLostFocus));
    connect(m_ui.txtDOB, &TextBox::lostFocus, this, departure(&Form1::txtDOBLostFocus));
    connect(m_ui.txtYears, &TextBox::lostFocus, this, departure(&Form1::txtYearsLostFocus));
    connect(m_ui.lblBO1Content, &DisplayLine::clicked, this, click(&Form1::lblBO1ContentClick));
    connect(m_ui.lblBO2Content, &DisplayLine::clicked, this, click(&Form1::lblBO2ContentClick));
    connect(m_ui.lblCommAreaContent, &DisplayLine::clicked, this,
            click(&Form1::lblCommAreaContentClick));
    connect(m_ui.cmdBuildComm, &QPushButton::clicked, this, click(&Form1::cmdBuildCommClick));
    connect(m_ui.cmdBuildBO, &QPushButton::clicked, this, click(&Form1::cmdBuildBOClick));
    connect(m_ui.cmdQuit, &QPushButton::clicked, this, click(&Form1::cmdQuitClick));
}

void Form1::formLoad(const automation::Registry &registry) {
    m_state.objBO1 = registry.create(kSampleClass);
    m_state.objBO2 = registry.create(kSampleClass);
    m_state.objBO1.set(QStringLiteral("Name"), QStringLiteral("Your Name"));
    m_state.objBO1.set(QStringLiteral("DateOfBirth"),
                       conversions::toDate(QStringLiteral("1/1/96")));
    // fromValue keeps the integer type that toInt16 returns, and reading YearsService back below
    // insists on qint16.
    m_state.objBO1.set(QStringLiteral("YearsService"),
                       QVariant::fromValue(conversions::toInt16(QStringLiteral("0"))));
    m_state.objBuffer = QVariant::fromValue(registry.create(kBufferClass));
    QVariant emptyText = QString();
    buffer().call(QStringLiteral("SetString"), emptyText);
    m_state.blnCommAreaBuilt = false;
    m_ui.cmdBuildComm->setEnabled(true);
    m_ui.cmdBuildBO->setEnabled(false);
    // The boxes are filled from the object, not from the literals above, so they start with what
    // the component really holds.
    m_ui.txtName->setText(read<QString>(m_state.objBO1, QStringLiteral("Name")));
    m_ui.txtDOB->setText(conversions::formatDate(
        read<QDateTime>(m_state.objBO1, QStringLiteral("DateOfBirth")), kTextBoxDatePattern));
    m_ui.txtYears->setText(
        conversions::formatInteger(read<qint16>(m_state.objBO1, QStringLiteral("YearsService"))));
    lblBO1ContentClick();
    lblBO2ContentClick();
    lblCommAreaContentClick();
    m_ui.lblMsg->setText(kPromptReadyForCommArea);
}

// The buffer is kept as a QVariant because BuildMoxOBuf and BuildObject take it as an argument;
// this unwraps it for direct calls.
Object Form1::buffer() const {
    return m_state.objBuffer.value<Object>();
}

// All three properties are read before the line is touched, so a read that throws leaves the
// earlier summary standing.
void Form1::showSummary(DisplayLine *line, const Object &businessObject) const {
    const QString name = read<QString>(businessObject, QStringLiteral("Name"));
    const QString dateOfBirth = conversions::formatDate(
        read<QDateTime>(businessObject, QStringLiteral("DateOfBirth")), kSummaryDatePattern);
    const qint16 yearsService = read<qint16>(businessObject, QStringLiteral("YearsService"));
    line->setPieces({name, dateOfBirth, conversions::formatInteger(yearsService)},
                    QStringLiteral(" | "));
}

// More than a redraw: it takes the window back to its first step. The text box handlers call it
// after storing an entry, so leaving a box, even unedited, makes "Build CommArea" the next command
// again. The CommArea already shown stays.
void Form1::lblBO1ContentClick() {
    showSummary(m_ui.lblBO1Content, m_state.objBO1);
    m_ui.lblMsg->setText(kPromptReadyForCommArea);
    m_ui.cmdBuildComm->setEnabled(true);
    m_ui.cmdBuildBO->setEnabled(false);
}

// Object 2 exists from formLoad on, but the line says "Nothing" until a BuildObject call has
// succeeded.
void Form1::lblBO2ContentClick() {
    if (m_state.blnBO2Built)
        showSummary(m_ui.lblBO2Content, m_state.objBO2);
    else
        m_ui.lblBO2Content->setText(QStringLiteral("Nothing"));
}

void Form1::lblCommAreaContentClick() {
    // A CommArea that was built but is empty is passed as an empty array, not as nullopt, so the
    // line's menu still offers to copy, save and call with it.
    m_commAreaActions->follow(m_state.blnCommAreaBuilt ? std::optional(shownCommArea())
                                                       : std::nullopt);
    m_ui.lblCommAreaContent->setText(m_state.blnCommAreaBuilt ? m_state.strCommArea : QString());
}

void Form1::cmdQuitClick() {
    close();
}

void Form1::txtNameLostFocus() {
    m_state.objBO1.set(QStringLiteral("Name"), m_ui.txtName->text());
    lblBO1ContentClick();
}

// A refused entry returns before the set, so the object keeps its last good date while the box has
// the bad text.
void Form1::txtDOBLostFocus() {
    const auto dateOfBirth = conversions::parseDate(m_ui.txtDOB->text());
    if (!dateOfBirth) {
        refuse(m_ui.txtDOB, QStringLiteral("Invalid date"), m_ui.lblDOB->text());
        return;
    }
    m_state.objBO1.set(QStringLiteral("DateOfBirth"), *dateOfBirth);
    lblBO1ContentClick();
}

void Form1::txtYearsLostFocus() {
    const auto number = conversions::parseNumber(m_ui.txtYears->text());
    if (!number) {
        refuse(m_ui.txtYears, QStringLiteral("Must be numeric"), m_ui.lblYears->text());
        return;
    }
    // A number with no 16-bit value is refused like any other bad entry rather than
    // ending the program.
    const auto yearsService = conversions::roundToInt16(*number);
    // For example, 40000 is numeric and passes the first check, but stops here; 32767 is still
    // stored.
    if (!yearsService) {
        refuse(m_ui.txtYears, QStringLiteral("Must be between -32768 and 32767"),
               m_ui.lblYears->text());
        return;
    }
    m_state.objBO1.set(QStringLiteral("YearsService"), QVariant::fromValue(*yearsService));
    lblBO1ContentClick();
}

void Form1::refuse(TextBox *box, const QString &prompt, const QString &title) {
    m_refusalBox->refuse(box, prompt, title, m_leftByPress);
}

// The flag is cleared only after BuildMoxOBuf returns: if that throws, the CommArea on show and
// its recorded origin stay as they were.
void Form1::cmdBuildCommClick() {
    m_state.objBO1.call(QStringLiteral("BuildMoxOBuf"), m_state.objBuffer);
    m_commAreaFromFile = false;
    showBufferCommArea();
}

// The caller has already put the bytes in the buffer. They may come from a file, a field edit or a
// called program, and all count as outside data when cmdBuildBOClick meets an error.
void Form1::showOpenedCommArea() {
    m_commAreaFromFile = true;
    showBufferCommArea();
}

// With 8 bytes of data, a length of 2 gives the first two, a length of 20 gives all 8, and a
// negative length gives none.
QByteArray Form1::shownCommArea() const {
    // Never past the bytes there are, whatever length the buffer reports.
    return m_state.bytCommArea.left(std::max<qsizetype>(m_state.intCommAreaLength, 0));
}

// Copies the buffer into m_state, which the display and shownCommArea read from then on, and moves
// the window to its second step, the reverse of lblBO1ContentClick.
void Form1::showBufferCommArea() {
    m_state.intCommAreaLength = read<qint16>(buffer(), QStringLiteral("length"));
    m_state.bytCommArea = read<QByteArray>(buffer(), QStringLiteral("Data"));
    const QByteArray shown = shownCommArea();
    // Each byte becomes a space and two hex digits: C1 and 00 give " C1 00". The empty case is
    // apart so that no lone space is shown.
    m_state.strCommArea =
        shown.isEmpty() ? QString() : u' ' + QString::fromLatin1(shown.toHex(' ').toUpper());
    m_state.blnCommAreaBuilt = true;
    lblCommAreaContentClick();
    m_ui.cmdBuildComm->setEnabled(false);
    // Enabled before the setFocus below, since a disabled button cannot take the focus.
    m_ui.cmdBuildBO->setEnabled(true);
    m_ui.lblMsg->setText(kPromptReadyForObject2);
    // The next click or Space is meant for "Build Business Object"; with the focus in a
    // text box that click would first re-arm "Build CommArea" and be lost.
    m_ui.cmdBuildBO->setFocus(Qt::OtherFocusReason);
}

void Form1::cmdBuildBOClick() {
    try {
        m_state.objBO2.call(QStringLiteral("BuildObject"), m_state.objBuffer);
    } catch (const automation::Error &error) {
        // Bytes from a file are outside data, not a fault of the program: object 2 keeps
        // what it held and the window stays as it was.
        if (!m_commAreaFromFile)
            throw;
        showMessageBox(this, m_ui.cmdBuildBO->text(), error.description());
        return;
    }
    // Reached only when BuildObject succeeded. A later failure does not clear it, so the line goes
    // on showing object 2.
    m_state.blnBO2Built = true;
    lblBO2ContentClick();
}
