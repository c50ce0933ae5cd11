// SPDX-License-Identifier: MIT
// The board as a table for screen readers.
#include "boardaccessible.h"

#include "arrangement.h"
#include "gametexts.h"
#include "picturebox.h"
#include "tilelabel.h"
#include "twips.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

class BoardTable;

// One cell of the board. It has no object of its own: the table makes it, registers it with
// Qt's accessibility cache for an id, and deletes it with itself.
class BoardCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    BoardCell(BoardTable *table, int place) : m_table(table), m_place(place) {}

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface
            ? static_cast<QAccessibleTableCellInterface *>(this)
            : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

    int place() const { return m_place; }

private:
    BoardTable *m_table;
    int m_place;
};

// What the board says as a step happens: a notification that shows itself with the text, which
// a screen reader speaks at once whatever has its focus. It is not one of the board's children:
// a reader walking the board meets the cells alone.
class BoardNotice : public QAccessibleInterface
{
public:
    explicit BoardNotice(QAccessibleInterface *board) : m_board(board) {}

    bool isValid() const override { return m_board->isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_board->window(); }
    QAccessibleInterface *parent() const override { return m_board; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_text : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return m_board->rect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !m_showing;
        return state;
    }

    void show(const QString &text)
    {
        if (m_showing) {
            m_showing = false;
            QAccessibleEvent hidden(this, QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&hidden);
        }
        m_text = text;
        m_showing = true;
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

private:
    QAccessibleInterface *m_board;
    QString m_text;
    bool m_showing = false;
};

class BoardTable : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit BoardTable(QWidget *board) : QAccessibleWidget(board, QAccessible::Table)
    {
        m_told = cells();
    }
    ~BoardTable() override
    {
        for (QAccessible::Id id : std::as_const(m_cellIds)) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
        if (m_noticeId != 0)
            QAccessible::deleteAccessibleInterface(m_noticeId);
    }

    // Says the text as it happens.
    void notify(const QString &text)
    {
        if (m_noticeId == 0)
            m_noticeId = QAccessible::registerAccessibleInterface(new BoardNotice(this));
        static_cast<BoardNotice *>(QAccessible::accessibleInterface(m_noticeId))->show(text);
    }

    // The side of the board: 0 until the window has made all its tiles.
    int side() const { return int(tiles().size() == 16 ? 4 : tiles().size() == 9 ? 3 : 0); }
    // The board in reading order, 0 on the empty cell; empty while the tiles do not stand one
    // to a cell (a window still being made).
    QList<int> cells() const
    {
        const QList<TileLabel *> labels = tiles();
        const int n = side();
        if (n == 0)
            return {};
        QList<Tile *> views;
        for (TileLabel *label : labels)
            views << &label->tile();
        return arrangementOf(Board(n, views));
    }
    // The text of one cell: its number or "empty", and its place.
    QString cellText(int place) const
    {
        const QList<int> now = cells();
        const int n = side();
        if (place < 0 || place >= now.size() || n == 0)
            return QString();
        return GameTexts::cellText(now.at(place), place / n + 1, place % n + 1);
    }
    QRect cellRect(int place) const
    {
        const int n = side();
        if (n == 0)
            return {};
        auto *frame = static_cast<QFrame *>(widget());
        const QPoint corner(place % n * Board::pitch, place / n * Board::pitch);
        const QRect local = Twips::rect(corner.x(), corner.y(), Board::tileSize, Board::tileSize)
                                .translated(frame->contentsRect().topLeft());
        return QRect(frame->mapToGlobal(local.topLeft()), local.size());
    }

    BoardCell *cell(int place) const
    {
        const int n = side();
        if (place < 0 || place >= n * n)
            return nullptr;
        if (m_cellIds.size() < n * n)
            m_cellIds.resize(n * n, 0);
        QAccessible::Id &id = m_cellIds[place];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new BoardCell(const_cast<BoardTable *>(this), place));
        return static_cast<BoardCell *>(QAccessible::accessibleInterface(id));
    }

    bool boardVisible() const { return widget()->isVisible(); }

    // Tells the reader of every cell whose tile changed since it was last told.
    void tellChangedCells()
    {
        const QList<int> now = cells();
        for (int place = 0; place < now.size(); ++place) {
            if (place < m_told.size() && m_told.at(place) == now.at(place))
                continue;
            if (BoardCell *changed = cell(place)) {
                QAccessibleEvent event(changed, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
        m_told = now;
    }

    // QAccessibleInterface: the cells are the board's children, in reading order; the tiles,
    // which stand in them, are not listed again.
    int childCount() const override { return side() * side(); }
    QAccessibleInterface *child(int index) const override { return cell(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->role() == QAccessible::Cell && child->parent() == this)
            return static_cast<const BoardCell *>(child)->place();
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int place = 0; place < childCount(); ++place) {
            if (cellRect(place).contains(x, y))
                return cell(place);
        }
        return nullptr;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface: nothing is ever selected.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const int n = side();
        if (row < 0 || row >= n || column < 0 || column >= n)
            return nullptr;
        return cell(row * n + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return side(); }
    int rowCount() const override { return side(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // The tile labels of the board, by their index.
    QList<TileLabel *> tiles() const
    {
        QList<TileLabel *> labels =
            widget()->findChildren<TileLabel *>(Qt::FindDirectChildrenOnly);
        std::sort(labels.begin(), labels.end(),
                  [](TileLabel *a, TileLabel *b) { return a->index() < b->index(); });
        return labels;
    }

    mutable QList<QAccessible::Id> m_cellIds;
    QAccessible::Id m_noticeId = 0;
    QList<int> m_told;
};

bool BoardCell::isValid() const
{
    return m_table->isValid() && m_place < m_table->childCount();
}

QWindow *BoardCell::window() const
{
    return m_table->window();
}

QAccessibleInterface *BoardCell::parent() const
{
    return m_table;
}

QString BoardCell::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? m_table->cellText(m_place) : QString();
}

QRect BoardCell::rect() const
{
    return m_table->cellRect(m_place);
}

QAccessible::State BoardCell::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !m_table->boardVisible();
    return state;
}

int BoardCell::columnIndex() const
{
    const int n = m_table->side();
    return n ? m_place % n : 0;
}

int BoardCell::rowIndex() const
{
    const int n = m_table->side();
    return n ? m_place / n : 0;
}

QAccessibleInterface *BoardCell::table() const
{
    return m_table;
}

QAccessibleInterface *boardFactory(const QString &, QObject *object)
{
    if (auto *board = qobject_cast<PictureBox *>(object))
        return new BoardTable(board);
    return nullptr;
}

} // namespace

namespace BoardAccess {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void say(QWidget *board, const QString &text)
{
    // The description is what a reader reads with the board; Qt 6.4 sends its change with the
    // board's path where Orca expects the text, so Orca cannot say it. What is said as it
    // happens goes through the board's notice.
    board->setAccessibleDescription(text);
    if (!QAccessible::isActive())
        return;
    if (auto *table = dynamic_cast<BoardTable *>(QAccessible::queryAccessibleInterface(board))) {
        table->tellChangedCells();
        if (!text.isEmpty())
            table->notify(text);
    }
}

void focusBoard(QWidget *board)
{
    const bool hadFocus = board->hasFocus();
    board->setFocus(Qt::ActiveWindowFocusReason);
    if (hadFocus && board->isActiveWindow() && QAccessible::isActive()) {
        QAccessibleEvent event(board, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace BoardAccess
