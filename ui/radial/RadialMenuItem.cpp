#include "ui/radial/RadialMenuItem.h"

#include <QAction>

#include <stdexcept>

TtvxRadialMenuItems::TtvxRadialMenuItems() = default;
TtvxRadialMenuItems::~TtvxRadialMenuItems() = default;

TtvxRadialMenuItem& TtvxRadialMenuItems::Items(int index) const
{
  if (index < 0 || index >= Count()) {
    // For example, index 5 in a list of 3 throws "List index (5) out of bounds".
    throw std::out_of_range("List index (" + std::to_string(index) + ") out of bounds");
  }
  return *FItems[static_cast<size_t>(index)];
}

TtvxRadialMenuItem& TtvxRadialMenuItems::Add()
{
  FItems.push_back(std::make_unique<TtvxRadialMenuItem>());
  return *FItems.back();
}

void TtvxRadialMenuItems::Assign(const TtvxRadialMenuItems& source)
{
  if (&source == this) {
    return;
  }
  // Copy first: the source may be a sub-list of one of our own items.
  std::vector<std::unique_ptr<TtvxRadialMenuItem>> copies;
  copies.reserve(source.FItems.size());
  for (const auto& item : source.FItems) {
    auto copy = std::make_unique<TtvxRadialMenuItem>();
    copy->Assign(*item);
    copies.push_back(std::move(copy));
  }
  FItems = std::move(copies);
}

TtvxRadialMenuActionLink::TtvxRadialMenuActionLink(TtvxRadialMenuItem& client) : FClient(client) {}

TtvxRadialMenuActionLink::~TtvxRadialMenuActionLink() { QObject::disconnect(FConnection); }

TtvxRadialMenuActionLink::TState TtvxRadialMenuActionLink::ReadAction(const QAction& action, int fallbackImageIndex)
{
  TState s;
  s.Caption = action.text();
  s.Checked = action.isChecked();
  s.Enabled = action.isEnabled();
  s.Hint = action.toolTip();
  bool ok = false;
  // When the action has no "ImageIndex" property, or the property does not convert to an int, the
  // fallback is used. The item's icon is then left as it was.
  const int image = action.property("ImageIndex").toInt(&ok);
  s.ImageIndex = ok ? image : fallbackImageIndex;
  s.Visible = action.isVisible();
  return s;
}

void TtvxRadialMenuActionLink::SetAction(QAction* action)
{
  // Any earlier connection is dropped first, so relinking never leaves two handlers calling
  // ActionChanged. The destructor disconnects for the same reason, because the lambda captures
  // this.
  QObject::disconnect(FConnection);
  FAction = action;
  if (action) {
    // This snapshot is what ActionChanged compares the item against on the next change.
    FLast = ReadAction(*action, FClient.ImageIndex);
    FConnection = QObject::connect(action, &QAction::changed, [this] { ActionChanged(); });
  }
}

void TtvxRadialMenuActionLink::ActionChanged()
{
  if (!FAction) {
    return;
  }
  const TState now = ReadAction(*FAction, FLast.ImageIndex);
  TtvxRadialMenuItem& item = FClient;
  // A field follows the action only if it still equals the action's previous value. For example,
  // an item whose caption was set to "Open file" while the action read "Open" keeps "Open file"
  // when the action changes to "Load".
  if (item.Caption == FLast.Caption) item.Caption = now.Caption;
  if (item.Checked == FLast.Checked) item.Checked = now.Checked;
  if (item.Enabled == FLast.Enabled) item.Enabled = now.Enabled;
  if (item.Hint == FLast.Hint) item.Hint = now.Hint;
  if (item.ImageIndex == FLast.ImageIndex) item.ImageIndex = now.ImageIndex;
  if (item.Visible == FLast.Visible) item.Visible = now.Visible;
  FLast = now;
}

TtvxRadialMenuItem::TtvxRadialMenuItem() = default;
TtvxRadialMenuItem::~TtvxRadialMenuItem() = default;

QAction* TtvxRadialMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TtvxRadialMenuItem::SetAction(QAction* action)
{
  if (action) {
    if (!FActionLink) {
      // The link is created once and reused for later actions. ActionChange then overwrites every
      // linked field, so linking always starts from the action's state.
      FActionLink = std::make_unique<TtvxRadialMenuActionLink>(*this);
    }
    FActionLink->SetAction(action);
    ActionChange(*action);
  } else {
    // Destroying the link disconnects it from the action.
    FActionLink.reset();
  }
}

void TtvxRadialMenuItem::ActionChange(QAction& action)
{
  const TtvxRadialMenuActionLink::TState s = TtvxRadialMenuActionLink::ReadAction(action, ImageIndex);
  Caption = s.Caption;
  Checked = s.Checked;
  Enabled = s.Enabled;
  Hint = s.Hint;
  ImageIndex = s.ImageIndex;
  Visible = s.Visible;
}

void TtvxRadialMenuItem::Assign(const TtvxRadialMenuItem& source)
{
  if (&source == this) {
    return;
  }
  Caption = source.Caption;
  Checked = source.Checked;
  Enabled = source.Enabled;
  Hint = source.Hint;
  ImageIndex = source.ImageIndex;
  Visible = source.Visible;
  OnClick = source.OnClick;
  Tag = source.Tag;
  Items.Assign(source.Items);
  // The source's action is read last, so a linked source gives its action's values. A source
  // without an action frees this item's link.
  SetAction(source.Action());
}

int VisibleCount(const TtvxRadialMenuItems& list)
{
  int n = 0;
  for (int i = 0; i < list.Count(); ++i) {
    n += list.Items(i).Visible ? 1 : 0;
  }
  return n;
}

void CopyVisibleItems(const TtvxRadialMenuItems& source, TtvxRadialMenuItems& destination)
{
  if (&source == &destination) {
    return;
  }
  // Built aside first, so a source that lives inside the destination survives the copy.
  TtvxRadialMenuItems copies;
  for (int i = 0; i < source.Count(); ++i) {
    if (source.Items(i).Visible) {
      // Assign copies all sub-items, including hidden ones. Only this level is filtered.
      copies.Add().Assign(source.Items(i));
    }
  }
  // After the swap, copies holds the old items and frees them when it goes out of scope.
  destination.Swap(copies);
}
