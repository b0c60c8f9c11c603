#pragma once
// Keeps a widget aligned in its parent as panels created at run time are: filling the parent's
// client area, or along one of its sides at the widget's own height or width, following the
// parent's resizes.

#include <QObject>

class QWidget;

namespace qelt {

class ParentAlignment : public QObject {
    Q_OBJECT
public:
    explicit ParentAlignment(QWidget* w);
    // 0 fill the client area, 1 top, 2 bottom, 3 left, 4 right; other values change nothing.
    void Layout(int n);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Follow();

    QWidget* w_;
    int layout_ = -1;
};

} // namespace qelt
