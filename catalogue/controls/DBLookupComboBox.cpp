/*
 * Draws a closed combo box and drives its popup list, keeping the view's current record, the
 * link's last chosen value and the box text in step. Opening the list, picking a row and stepping
 * with the arrows all move the view inside the link's guarded(). Picks, steps and search hits end
 * in chooseCurrent(), which copies the chosen value into the box and emits clicked().
 */
#include "catalogue/controls/DBLookupComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "catalogue/RecordView.h"
#include "catalogue/controls/ControlText.h"
#include "catalogue/controls/LookupPopup.h"
#include "catalogue/controls/LookupRows.h"
#include "catalogue/controls/PressFocus.h"

namespace catalogue {

DBLookupComboBox::DBLookupComboBox(QWidget* parent, int dropDownRows)
    : QWidget(parent), m_dropDownRows(dropDownRows) {
    // The binding constructor delegates here and binds only afterwards, so the hooks and the popup
    // exist before any view can notify the box.
    setFocusPolicy(Qt::StrongFocus);
    m_link.onRecordChanged = [this] { recordChanged(); };
    m_link.onViewOpened = [this] { viewOpened(); };
    m_link.onViewClosed = [this] { viewClosed(); };
    m_popup = new LookupPopup(*this, m_link.incrementalSearch());
    connect(m_popup, &LookupPopup::picked, this, [this](int row) { pick(row); });
}

DBLookupComboBox::DBLookupComboBox(DataSource& source, std::string field, int dropDownRows,
                                   QWidget* parent)
    : DBLookupComboBox(parent, dropDownRows) {
    bind(source, std::move(field));
}

// Unbinds while the members are still alive, because the hooks reach m_popup and m_text.
DBLookupComboBox::~DBLookupComboBox() { unbind(); }

void DBLookupComboBox::setColors(const QColor& background, const QColor& text) {
    // Styles differ in the palette role they paint a combo box with, so each likely role gets the
    // colour. The list takes its colours from this palette when dropDown() next runs.
    LookupRows::setColours(*this, background, text,
                           {QPalette::Base, QPalette::Button, QPalette::Window},
                           {QPalette::Text, QPalette::ButtonText, QPalette::WindowText});
    update();
}

bool DBLookupComboBox::isDroppedDown() const { return m_popup->isVisible(); }

LookupPopup* DBLookupComboBox::popup() const { return isDroppedDown() ? m_popup : nullptr; }

// ---- following the view

void DBLookupComboBox::recordChanged() {
    // The box does not follow moves of the view; an open list shows the rows again.
    if (isDroppedDown()) m_popup->update();
}

void DBLookupComboBox::viewOpened() {
    // viewClosed() blanks only m_text; the link still has the value, which is how the text can
    // return here.
    m_text = m_link.locateChosen() ? m_link.lastChosen() : std::string();
    update();
}

void DBLookupComboBox::viewClosed() {
    closeUp();
    m_text.clear();
    update();
}

// ---- the list

void DBLookupComboBox::dropDown(bool fromPress) {
    if (isDroppedDown()) return;
    // If the move fails the list stays closed. The view is fetched after the move and checked,
    // since popUp() needs a live one.
    if (!m_link.guarded([&](RecordView&) { m_link.goToChosenOrFirst(); })) return;
    RecordView* view = m_link.activeView();
    if (!view) return;
    m_link.incrementalSearch().clear();
    m_popup->setLooks(LookupRows::fromPalette(*this));
    // With the default of 7, a view of 3 records gives 3 rows, one of 100 gives 7, and an empty
    // one still gives a list one row high.
    const int rows = std::min(m_dropDownRows, std::max(1, view->rowCount()));
    m_popup->popUp(*view, m_link.field(), rows, view->currentRow(), fromPress);
}

void DBLookupComboBox::closeUp() {
    if (isDroppedDown()) m_popup->hide();
}

void DBLookupComboBox::chooseCurrent() {
    if (m_link.chooseCurrent()) m_text = m_link.lastChosen();
    // Runs even when the link chose nothing: the text then stays as it was, so clicked() alone
    // does not prove that the value changed.
    update();
    emit clicked();
}

// With titles A, B, B and A chosen, picking row 2 goes to row 1, the first B. Picking row 2 again
// finds B already chosen and stays on row 2. A row outside the view is ignored without clicked().
void DBLookupComboBox::pick(int row) {
    m_link.guarded([&](RecordView& view) {
        if (row < 0 || row >= view.rowCount()) return;
        const std::string value = view.rowText(row, m_link.field());
        // The value already chosen keeps the very row picked (two equal titles); another
        // value goes to its first record.
        if (m_link.isChosen(value) || !view.locate(m_link.field(), value)) view.moveToRow(row);
        chooseCurrent();
    });
}

void DBLookupComboBox::stepClosed(int delta) {
    m_link.guarded([&](RecordView& view) {
        // The step is taken only when this returns true; otherwise the record it left current is
        // chosen as it stands.
        if (m_link.goToChosenOrFirst()) {
            // At either end the target equals the current row, so the view does not move, but the
            // record is still chosen and clicked() still goes out.
            const int target = std::clamp(view.currentRow() + delta, 0, view.rowCount() - 1);
            if (target != view.currentRow()) view.moveToRow(target);
        }
        chooseCurrent();
    });
}

// ---- input

void DBLookupComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!pressTakesFocus(*this, *event)) return;
    if (isDroppedDown())
        closeUp();
    else
        dropDown(true);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key(), event->modifiers());
    const bool upOrDown = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // Alt is tested first, because the plain arrow branch below would match Alt+Up and Alt+Down
    // too.
    if (upOrDown && (event->modifiers() & Qt::AltModifier))
        dropDown();
    else if (upOrDown)
        stepClosed(event->key() == Qt::Key_Up ? -1 : 1);
    else if (!m_link.searchKey(*event, [this] { chooseCurrent(); }))
        return QWidget::keyPressEvent(event);
    event->accept();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent* event) {
    // Focus lost to a popup must not close the list, or opening it could shut it again at once.
    if (event->reason() != Qt::PopupFocusReason) closeUp();
    QWidget::focusOutEvent(event);
    update();
}

// ---- looks

QSize DBLookupComboBox::sizeHint() const {
    QStyleOptionComboBox option;
    option.initFrom(this);
    // Room for sixteen letters; the style adds the frame and the arrow around it.
    const QSize text(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16,
                     fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

void DBLookupComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = false;
    option.frame = true;
    option.currentText = toScreen(m_text);
    if (isDroppedDown()) option.state |= QStyle::State_On;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace catalogue
