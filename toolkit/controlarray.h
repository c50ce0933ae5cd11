// SPDX-License-Identifier: MIT
// A control array: controls of one kind addressed by a 1-based index, like Label3(4).
#pragma once

#include <QList>
#include <QPointer>

template <typename Control>
class ControlArray
{
public:
    Control *operator()(int index) const
    {
        Q_ASSERT(index >= 1 && index <= m_controls.size());
        return m_controls.at(index - 1);
    }
    int count() const { return int(m_controls.size()); }
    // Adds the next element; its index is the new count.
    void load(Control *control) { m_controls.append(control); }

private:
    // The parent widget owns the controls; the array only addresses them.
    QList<QPointer<Control>> m_controls;
};
