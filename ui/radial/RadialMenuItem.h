#pragma once

#include <QAction>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TtvxRadialMenuItem;

// An ordered list of radial menu items that owns them.
class TtvxRadialMenuItems {
public:
  TtvxRadialMenuItems();
  ~TtvxRadialMenuItems();
  TtvxRadialMenuItems(const TtvxRadialMenuItems&) = delete;
  TtvxRadialMenuItems& operator=(const TtvxRadialMenuItems&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // The item at the index; std::out_of_range outside 0..Count-1.
  TtvxRadialMenuItem& Items(int index) const;
  // Appends an item with the default values and returns it.
  TtvxRadialMenuItem& Add();
  void Clear() { FItems.clear(); }
  void Swap(TtvxRadialMenuItems& other) noexcept { FItems.swap(other.FItems); }
  // Deep copy: the list becomes a copy of every item of the source, sub-items included.
  void Assign(const TtvxRadialMenuItems& source);

private:
  std::vector<std::unique_ptr<TtvxRadialMenuItem>> FItems;
};

// Keeps an item in step with its QAction: caption (text), check, enabled, hint (tool tip),
// image index (the action's "ImageIndex" property, when it has one) and visibility. A value is
// only carried over while the item still shows the action's previous value, so an item whose
// caption was set by hand keeps it.
class TtvxRadialMenuActionLink {
public:
  explicit TtvxRadialMenuActionLink(TtvxRadialMenuItem& client);
  ~TtvxRadialMenuActionLink();
  TtvxRadialMenuActionLink(const TtvxRadialMenuActionLink&) = delete;
  TtvxRadialMenuActionLink& operator=(const TtvxRadialMenuActionLink&) = delete;

  QAction* Action() const { return FAction; }
  void SetAction(QAction* action);

  // Read from the action: what the item takes over.
  struct TState {
    QString Caption;
    bool Checked = false;
    bool Enabled = true;
    QString Hint;
    int ImageIndex = -1;
    bool Visible = true;
  };
  static TState ReadAction(const QAction& action, int fallbackImageIndex);

private:
  void ActionChanged();

  TtvxRadialMenuItem& FClient;
  QPointer<QAction> FAction;
  QMetaObject::Connection FConnection;
  TState FLast;
};

class TtvxRadialMenuItem {
public:
  using TNotifyEvent = std::function<void(TtvxRadialMenuItem& sender)>;

  TtvxRadialMenuItem();
  ~TtvxRadialMenuItem();
  TtvxRadialMenuItem(const TtvxRadialMenuItem&) = delete;
  TtvxRadialMenuItem& operator=(const TtvxRadialMenuItem&) = delete;

  // Copies caption, check, enabled, hint, image, visibility, click handler, tag and a deep
  // copy of the sub-items, then the action last, so the action's values win.
  void Assign(const TtvxRadialMenuItem& source);

  QAction* Action() const;
  // Links the action and copies its state at once; nullptr frees the link and leaves the
  // values copied earlier.
  void SetAction(QAction* action);
  // Copies the action's caption, check, enabled, hint, image index and visibility.
  void ActionChange(QAction& action);

  QString Caption = QStringLiteral("Item");
  bool Checked = false;
  bool Enabled = true;
  QString Hint;         // kept and copied; the menu shows no hints
  int ImageIndex = -1;  // below 0: no icon
  bool Visible = true;
  TNotifyEvent OnClick;  // run on a click when the item has no action
  std::uint64_t Tag = 0;
  TtvxRadialMenuItems Items;

  // Whether a click does anything: an action or a click handler.
  bool IsCommand() const { return Action() != nullptr || static_cast<bool>(OnClick); }

private:
  std::unique_ptr<TtvxRadialMenuActionLink> FActionLink;
};

// The number of visible items of the list.
int VisibleCount(const TtvxRadialMenuItems& list);
// Empties the destination and fills it with copies of the source's visible items, in order.
void CopyVisibleItems(const TtvxRadialMenuItems& source, TtvxRadialMenuItems& destination);
