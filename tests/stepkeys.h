// SPDX-License-Identifier: MIT
// The keys the tests' scripts name, in one table: a step's name, the key a player presses for
// it, and what the game takes that key for. The window suites press the key; the play model's
// script, which has no window, hands the model the command.
#pragma once

#include "keycommand.h"

#include <QStringView>
#include <Qt>

struct StepKey
{
    const char16_t *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    KeyCommand command;
};

inline constexpr StepKey stepKeys[] = {
    {u"Up", Qt::Key_Up, Qt::NoModifier, {KeyCommand::Slide, SlideDirection::Up}},
    {u"Down", Qt::Key_Down, Qt::NoModifier, {KeyCommand::Slide, SlideDirection::Down}},
    {u"Left", Qt::Key_Left, Qt::NoModifier, {KeyCommand::Slide, SlideDirection::Left}},
    {u"Right", Qt::Key_Right, Qt::NoModifier, {KeyCommand::Slide, SlideDirection::Right}},
    {u"undo", Qt::Key_Z, Qt::ControlModifier, {KeyCommand::Undo}},
    {u"redo", Qt::Key_Y, Qt::ControlModifier, {KeyCommand::Redo}},
    {u"redoShift", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {KeyCommand::Redo}},
    {u"H", Qt::Key_H, Qt::NoModifier, {KeyCommand::Hint}},
    {u"F1", Qt::Key_F1, Qt::NoModifier, {KeyCommand::Help}},
    {u"Enter", Qt::Key_Return, Qt::NoModifier, {KeyCommand::Enter}},
    {u"Tab", Qt::Key_Tab, Qt::NoModifier, {KeyCommand::Other}},
    {u"Menu", Qt::Key_Menu, Qt::NoModifier, {KeyCommand::Menu}},
    {u"I", Qt::Key_I, Qt::NoModifier, {KeyCommand::Contact}},
};

// The key a step names; null for a step that is not a key.
inline const StepKey *stepKey(QStringView name)
{
    for (const StepKey &key : stepKeys) {
        if (name == QStringView(key.name))
            return &key;
    }
    return nullptr;
}
