#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

// A plain panel that the welcome window paints and whose mouse and keys it handles: the
// header, the sign-in page and the local-network check.
class TWelcomePanel : public QWidget {
public:
  explicit TWelcomePanel(const char* name, QWidget* parent) : QWidget(parent)
  {
    setObjectName(QString::fromLatin1(name));
  }

  std::function<void(QPainter&)> OnPaint;
  std::function<void(QPoint)> OnClick;
  std::function<void(QPoint)> OnMouseMove;
  // True when the key was handled; other keys go on to the parent.
  std::function<bool(QKeyEvent&)> OnKey;

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    if (OnPaint) OnPaint(p);
  }
  void mouseReleaseEvent(QMouseEvent* e) override
  {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
      OnClick(e->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override
  {
    if (OnMouseMove) OnMouseMove(e->position().toPoint());
  }
  void leaveEvent(QEvent*) override
  {
    if (OnMouseMove) OnMouseMove(QPoint(-1, -1));
  }
  void keyPressEvent(QKeyEvent* e) override
  {
    if (OnKey && OnKey(*e))
      e->accept();
    else
      QWidget::keyPressEvent(e);
  }
  // The focus outline depends on the focus.
  void focusInEvent(QFocusEvent* e) override
  {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override
  {
    QWidget::focusOutEvent(e);
    update();
  }
};
