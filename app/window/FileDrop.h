// Files dropped on the window: an event filter, installed on the window and on each editor's
// viewport (which would otherwise take a dropped file's name as text), that accepts a drag of
// local files and hands their paths on when they are dropped.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class FileDrop : public QObject {
    Q_OBJECT

public:
    // `open` is given the local paths of every drop, in the order dragged.
    FileDrop(std::function<void(const QStringList& paths)> open, QObject* parent);

    // Takes the drops on `target` from now on.
    void watch(QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList& paths)> open_;
};
