#pragma once

// A shown ribbon at 96 pixels per inch with helpers to build tabs, groups and buttons, to
// finish the tab slide and to paint synchronously.
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Dpi.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class RibbonFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    SetPixelsPerInch(96);
    Host = std::make_unique<QWidget>();
    Host->resize(800, TTVCBRibbon::RibbonHeight);
    Ribbon = MakeRibbon(Host.get());
    Ribbon->setGeometry(0, 0, 800, TTVCBRibbon::RibbonHeight);
    Ribbon->OnTabChanged = [this](TTVCBRibbon&) { ++TabChanges; };
    Host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Host.get()));
  }
  void TearDown() override
  {
    Host.reset();
    SetPixelsPerInch(0);
  }

  virtual TTVCBRibbon* MakeRibbon(QWidget* parent) { return new TTVCBRibbon(parent); }

  TTVCBRibbonTab* AddTab(const QString& caption)
  {
    TTVCBRibbonTab* t = Ribbon->Tabs().Add();
    t->SetCaption(caption);
    return t;
  }

  static TTVCBRibbonButton* AddButton(TTVCBRibbonGroup* g, const QString& text, TTVCBRibbonButtonKind kind = rbButton)
  {
    TTVCBRibbonButton* b = g->Buttons.Add();
    b->SetText(text);
    b->SetKind(kind);
    return b;
  }

  // Runs the tab slide to its end without waiting for the timer.
  int Settle()
  {
    int ticks = 0;
    while (Ribbon->AnimationTimer().isActive() && ticks < 1000) {
      Ribbon->AnimationTick();
      ++ticks;
    }
    return ticks;
  }

  QPoint Centre(const TTVCBRect& r) const { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

  void MoveTo(QPoint p)
  {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), Ribbon->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Ribbon, &move);
  }

  void ClickAt(QPoint p)
  {
    MoveTo(p);
    QTest::mouseClick(Ribbon, Qt::LeftButton, {}, p);
  }

  std::unique_ptr<QWidget> Host;
  TTVCBRibbon* Ribbon = nullptr;
  int TabChanges = 0;
};
