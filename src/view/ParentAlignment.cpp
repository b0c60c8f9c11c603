/*
 * Follow sets the widget to the parent's contents rectangle, keeping the widget's own height or
 * width when it is aligned to a side. An event filter on the parent repeats this on each resize
 * once Layout has chosen a mode.
 */
#include "view/ParentAlignment.h"

#include <QEvent>
#include <QWidget>

namespace qelt {

ParentAlignment::ParentAlignment(QWidget* w) : QObject(w), w_(w) {}

void ParentAlignment::Layout(int n) {
    if (n < 0 || n > 4) return;
    layout_ = n;
    if (QWidget* p = w_->parentWidget()) {
        p->removeEventFilter(this);
        p->installEventFilter(this);
    }
    Follow();
}

bool ParentAlignment::eventFilter(QObject* watched, QEvent* e) {
    if (watched == w_->parentWidget() && e->type() == QEvent::Resize) Follow();
    return QObject::eventFilter(watched, e);
}

void ParentAlignment::Follow() {
    QWidget* p = w_->parentWidget();
    // Before any accepted Layout, layout_ is -1 and resizes move nothing.
    if (!p || layout_ < 0) return;
    const QRect area = p->contentsRect();
    QRect r = area;
    switch (layout_) {
    case 1:
        r.setHeight(w_->height());
        break;
    case 2:
        // For a 40-pixel widget in an area whose bottom is 299, the top becomes 260, so the widget
        // ends on row 299.
        r.setTop(area.bottom() + 1 - w_->height());
        break;
    case 3:
        r.setWidth(w_->width());
        break;
    case 4:
        r.setLeft(area.right() + 1 - w_->width());
        break;
    default:
        break;
    }
    w_->setGeometry(r);
}

} // namespace qelt
