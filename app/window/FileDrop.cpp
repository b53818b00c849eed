/*
 * Filters drag and drop events of watched widgets and passes dropped local paths to a callback.
 * The same test of the dragged data decides on entering, moving and dropping, so a drag that was
 * accepted is judged alike at the end. Events it does not take go on to the widget, which can
 * still handle dragged text itself.
 */
#include "app/window/FileDrop.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <utility>

namespace {

// The local files a drag carries; empty when it carries anything else (text, a web link).
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    return paths;
}

} // namespace

FileDrop::FileDrop(std::function<void(const QStringList& paths)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

void FileDrop::watch(QWidget* target) {
    // Qt sends drag events only to widgets that accept drops, so the filter would see none without
    // this.
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so the cast fits both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (localFiles(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        // Returning true keeps the event from the widget, which would otherwise handle it as well.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty())
            break;
        drop->acceptProposedAction();
        open_(paths);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
