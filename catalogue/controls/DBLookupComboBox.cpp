#include "catalogue/controls/DBLookupComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include "catalogue/DataSource.h"
#include "catalogue/RecordView.h"
#include "catalogue/controls/ControlText.h"
#include "catalogue/controls/LookupPopup.h"
#include "catalogue/controls/PressFocus.h"

namespace catalogue {

DBLookupComboBox::DBLookupComboBox(QWidget* parent, int dropDownRows)
    : QWidget(parent), m_dropDownRows(dropDownRows) {
    setFocusPolicy(Qt::StrongFocus);
    m_popup = new LookupPopup(*this, m_search);
    connect(m_popup, &LookupPopup::picked, this, [this](int row) { pick(row); });
}

DBLookupComboBox::DBLookupComboBox(DataSource& source, std::string field, int dropDownRows,
                                   QWidget* parent)
    : DBLookupComboBox(parent, dropDownRows) {
    bind(source, std::move(field));
}

DBLookupComboBox::~DBLookupComboBox() { unbind(); }

void DBLookupComboBox::bind(DataSource& source, std::string field) {
    unbind();
    m_source = &source;
    m_field = std::move(field);
    m_source->bind(this);
}

void DBLookupComboBox::unbind() {
    if (m_source) m_source->unbind(this);
    m_source = nullptr;
}

void DBLookupComboBox::setColors(const QColor& background, const QColor& text) {
    QPalette p = palette();
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(role, background);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(role, text);
    setPalette(p);
    update();
}

RecordView* DBLookupComboBox::activeView() const {
    if (!m_source || !m_source->view().isOpen()) return nullptr;
    return &m_source->view();
}

void DBLookupComboBox::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        if (m_reportError) m_reportError(error);
    }
}

bool DBLookupComboBox::isDroppedDown() const { return m_popup->isVisible(); }

LookupPopup* DBLookupComboBox::popup() const { return isDroppedDown() ? m_popup : nullptr; }

// ---- following the view

void DBLookupComboBox::recordChanged() {
    // The box does not follow moves of the view; an open list shows the rows again.
    if (isDroppedDown()) m_popup->update();
}

void DBLookupComboBox::viewOpened() {
    RecordView& view = m_source->view();
    const bool found = m_chosen && view.locate(m_field, *m_chosen);
    m_text = found ? *m_chosen : std::string();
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
    RecordView* view = activeView();
    if (!view) return;
    bool ready = false;
    guarded([&] {
        if (!(m_chosen && view->locate(m_field, *m_chosen))) view->first();
        ready = true;
    });
    if (!ready || !activeView()) return;
    m_search.clear();
    m_popup->setLooks(LookupRows::fromPalette(*this));
    const int rows = std::min(m_dropDownRows, std::max(1, view->rowCount()));
    m_popup->popUp(*view, m_field, rows, view->currentRow(), fromPress);
}

void DBLookupComboBox::closeUp() {
    if (isDroppedDown()) m_popup->hide();
}

void DBLookupComboBox::chooseCurrent() {
    const RecordView* view = activeView();
    if (view && view->currentRow() >= 0 && view->currentRow() < view->rowCount()) {
        m_chosen = view->rowText(view->currentRow(), m_field);
        m_text = *m_chosen;
    }
    update();
    emit clicked();
}

void DBLookupComboBox::pick(int row) {
    guarded([&] {
        RecordView* view = activeView();
        if (!view || row < 0 || row >= view->rowCount()) return;
        const std::string value = view->rowText(row, m_field);
        // The value already chosen keeps the very row picked (two equal titles); another
        // value goes to its first record.
        if ((m_chosen && value == *m_chosen) || !view->locate(m_field, value)) view->moveToRow(row);
        chooseCurrent();
    });
}

void DBLookupComboBox::stepClosed(int delta) {
    guarded([&] {
        RecordView* view = activeView();
        if (!view) return;
        if (m_chosen && view->locate(m_field, *m_chosen)) {
            const int target = std::clamp(view->currentRow() + delta, 0, view->rowCount() - 1);
            if (target != view->currentRow()) view->moveToRow(target);
        } else {
            view->first();
        }
        chooseCurrent();
    });
}

void DBLookupComboBox::searchClosed(QChar c) {
    guarded([&] {
        RecordView* view = activeView();
        if (!view) return;
        const int hit = m_search.type(c, *view, m_field);
        if (hit < 0) return;
        view->moveToRow(hit);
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
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (alt)
                dropDown();
            else
                stepClosed(event->key() == Qt::Key_Up ? -1 : 1);
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Escape:
            m_search.clear();
            break;
        default:
            if (const auto typed = IncrementalSearch::typedCharacter(*event)) {
                searchClosed(*typed);
                break;
            }
            return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason) closeUp();
    QWidget::focusOutEvent(event);
    update();
}

// ---- looks

QSize DBLookupComboBox::sizeHint() const {
    QStyleOptionComboBox option;
    option.initFrom(this);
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
