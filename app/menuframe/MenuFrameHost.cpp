/*
 * Gives the fallbacks a host without a scheme, accent or settings gets: the light palette, a fixed
 * accent value and an empty string.
 */
#include "app/menuframe/MenuFrameHost.h"

#include "app/LanguagePack.h"
#include "app/Settings.h"

TTVCBPalette HostScheme(const TNDMenuFrameHost& host) { return host.ColorScheme ? host.ColorScheme() : LightPalette(); }

TColor HostAccent(const TNDMenuFrameHost& host) { return host.AccentColor ? host.AccentColor() : 0x0083FFu; }

QString HostText(const TNDMenuFrameHost& host, int id)
{
  return host.Settings != nullptr ? host.Settings->CurrentLanguagePack().GetText(static_cast<std::uint64_t>(id))
                                  : QString();
}
