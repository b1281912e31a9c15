#pragma once

#include <QWidget>

#include <functional>

// A panel of the file menu whose look its owner paints.
class TMenuPaintPanel : public QWidget {
public:
  TMenuPaintPanel(const char* name, QWidget* parent, std::function<void(QWidget*)> paint)
      : QWidget(parent), FPaint(std::move(paint))
  {
    setObjectName(QString::fromLatin1(name));
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    if (FPaint) FPaint(this);
  }

private:
  std::function<void(QWidget*)> FPaint;
};
