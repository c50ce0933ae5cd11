// SPDX-License-Identifier: MIT
#include "playmodel.h"

#include "gtksettings.h"
#include "hintengine.h"

PlayModel::PlayModel(int side, RandomSource &random, QObject *parent)
    : QObject(parent), m_side(side), m_random(random), m_hints(new HintEngine(this))
{
    connect(m_hints, &HintEngine::moveReady, this,
            [this](int tile) { Q_EMIT stepReady(hintAnswer(tile)); });
}

PlayModel::~PlayModel()
{
    m_hints->cancel();
}

PlayStep PlayModel::begin(const QList<Tile *> &tiles, const Cells &arrangement)
{
    m_session = std::make_unique<GameSession>(m_side, tiles, m_random);
    if (arrangement.empty())
        m_session->deal();
    else
        m_session->arrange(arrangement);
    PlayStep step;
    step.shown = PlayStep::Shown::Dealt;
    return step;
}

// The picture still moving ends; a win that waited for it is due now.
PlayStep PlayModel::endPicture()
{
    PlayStep step;
    if (!m_pictureMoving)
        return step;
    m_pictureMoving = false;
    step.endPicture = true;
    step.win = m_winWaiting;
    step.proceed = !step.win;
    m_winWaiting = false;
    return step;
}

PlayStep PlayModel::pictureEnded()
{
    PlayStep step = endPicture();
    step.endPicture = false; // it has ended already
    return step;
}

// A step of the session as the window shows it; the hint hears of every move.
PlayStep PlayModel::moved(const SessionStep &move, PlayStep::Shown shown, PlayStep step)
{
    step.move = move;
    if (move.moved()) {
        step.shown = shown;
        m_hints->boardChanged(m_session->cells());
        // A move by key is drawn on its way from the place it left, where motion is wanted.
        if (shown == PlayStep::Shown::ByKey && move.fromPlace >= 0) {
            if (!m_motion)
                m_motion = GtkSettings::animationsEnabled();
            step.slide = *m_motion;
        }
        m_pictureMoving = step.slide;
    }
    if (move.solved) {
        // Seen once the board is whole on screen.
        if (m_pictureMoving) {
            m_winWaiting = true;
        } else {
            step.win = true;
            step.proceed = false;
        }
    }
    return step;
}

PlayStep PlayModel::key(const KeyCommand &key, bool autoRepeat)
{
    if (!m_session) {
        PlayStep step;
        step.key = PlayStep::Key::PassedOn;
        return step;
    }
    // A key typed while a winning picture moved was typed before the player saw the win: the
    // box takes it, as it would have had it come up at once.
    PlayStep step = endPicture();
    if (step.win)
        return step;
    // Any other key drops the hint presses still waiting: the player has moved on.
    if (key.kind != KeyCommand::Hint)
        m_hints->dropPresses();
    return gameKey(key, autoRepeat, step);
}

PlayStep PlayModel::gameKey(const KeyCommand &key, bool autoRepeat, PlayStep step)
{
    // The game's keys belong to the board whatever has the focus, and do nothing during a drag.
    switch (key.kind) {
    case KeyCommand::Other:
        step.key = PlayStep::Key::PassedOn;
        return step;
    case KeyCommand::Enter:
        // The buttons never become default buttons, so Enter would pass them by.
        step.key = PlayStep::Key::PressButton;
        return step;
    case KeyCommand::Help:
        if (!m_dragging)
            step.key = PlayStep::Key::ShowKeys;
        return step;
    case KeyCommand::Hint:
        // Each press one move of the line the engine works out; a solved board has none.
        if (const Cells cells = m_session->cells();
            !m_dragging && !cells.empty() && !m_session->isSolved())
            m_hints->press(cells, autoRepeat);
        return step;
    case KeyCommand::Slide:
        return m_dragging ? step
                          : keyMove(m_session->slide(key.direction), PlayStep::Refused::CannotSlide,
                                    step);
    case KeyCommand::Undo:
        return m_dragging ? step
                          : keyMove(m_session->undo(), PlayStep::Refused::NothingToUndo, step);
    case KeyCommand::Redo:
        return m_dragging ? step
                          : keyMove(m_session->redo(), PlayStep::Refused::NothingToRedo, step);
    case KeyCommand::Menu:
        if (!m_dragging)
            step.key = PlayStep::Key::ShowMenu;
        return step;
    case KeyCommand::Contact:
        if (!m_dragging)
            step.key = PlayStep::Key::OpenContact;
        return step;
    }
    return step;
}

PlayStep PlayModel::keyMove(const SessionStep &move, PlayStep::Refused refusal, PlayStep step)
{
    if (!move.moved()) {
        step.refused = refusal;
        return step;
    }
    return moved(move, PlayStep::Shown::ByKey, step);
}

void PlayModel::hintKeyReleased()
{
    m_hints->release();
}

PlayStep PlayModel::press(int index)
{
    PlayStep step = endPicture();
    if (step.win)
        return step;
    m_hints->dropPresses();
    m_session->press(index);
    return step;
}

void PlayModel::hold(int index, bool drag)
{
    m_session->hold(index);
    if (drag)
        m_dragging = true;
}

void PlayModel::release()
{
    m_dragging = false;
}

PlayStep PlayModel::drop(int index, double x, double y)
{
    return moved(m_session->drop(index, x, y), PlayStep::Shown::ByHand);
}

PlayStep PlayModel::deal()
{
    PlayStep step = endPicture();
    if (step.win)
        return step;
    m_hints->cancel();
    m_session->deal();
    step.shown = PlayStep::Shown::Dealt;
    return step;
}

PlayStep PlayModel::control(Control control)
{
    PlayStep step = endPicture();
    if (step.win)
        return step;
    switch (control) {
    case Control::Quit:
        break;
    case Control::OtherSize:
        m_hints->cancel();
        break;
    case Control::Contact:
        // A modal window: a hint must not move tiles behind it, nor a win box come over it.
        m_hints->dropPresses();
        break;
    }
    return step;
}

PlayStep PlayModel::close()
{
    PlayStep step = endPicture();
    step.win = false;
    step.proceed = true;
    m_dragging = false;
    m_hints->cancel();
    return step;
}

PlayStep PlayModel::hintAnswer(int number)
{
    // The presses are dropped whenever the board changes another way; this guards once more.
    // A solved board is a win still waiting for its picture: no hint may move it away.
    if (m_dragging || !m_session || m_session->isSolved()) {
        m_hints->cancel();
        return {};
    }
    PlayStep step = endPicture();
    const SessionStep move = m_session->slideNumber(number);
    if (!move.moved()) {
        m_hints->cancel();
        return step;
    }
    return moved(move, PlayStep::Shown::ByKey, step);
}
