// The address a teacher offers and a student types: no test here connects anywhere; the
// machine's own name is looked up, or an address literal that needs no network at all.

#include "collab/SessionAddress.h"

#include "tests/support/TestSupport.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace {

using NodrelTest::TScopedEnvironmentVariable;

// A dotted IPv4 address that students could reach: not loopback, unless it is the last resort
// "127.0.0.1" itself.
bool IsOfferedAddress(const QString& text)
{
  QHostAddress address;
  if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() != text) {
    return false;
  }
  return !address.isLoopback() || text == "127.0.0.1";
}

TEST(SessionAddress, ParsesOnlyAWholeIPv4AddressWithAPort)
{
  // An address literal resolves without any network, so a refused text's host is known.
  const TScopedEnvironmentVariable computer("COMPUTERNAME", "10.9.8.7");
  ASSERT_EQ(LocalHostAddress(), "10.9.8.7");
  const struct {
    const char* Text;
    bool Parses;
    const char* Host;  // when it parses
    quint16 Port;
  } cases[] = {
      {"192.168.1.10:6565", true, "192.168.1.10", 6565},
      {"10.0.0.1:0", true, "10.0.0.1", 0},
      {"10.0.0.1:0065", true, "10.0.0.1", 65},
      {"10.0.0.1:00000", false, "", 0},
      {"10.0.0.1:65535", true, "10.0.0.1", 65535},
      {"10.0.0.1:60000", true, "10.0.0.1", 60000},
      {"10.0.0.1:59999", true, "10.0.0.1", 59999},
      {"10.0.0.1:65536", false, "", 0},
      {"10.0.0.1:65540", false, "", 0},
      {"10.0.0.1:66000", false, "", 0},
      {"10.0.0.1:70000", false, "", 0},
      {"10.0.0.1:123456", false, "", 0},
      {"10.0.0.1:", false, "", 0},
      {"10.0.0.1", false, "", 0},
      {"199.249.255.0:1", true, "199.249.255.0", 1},
      {"0.0.0.0:9", true, "0.0.0.0", 9},
      {"256.1.1.1:80", false, "", 0},
      {"1.1.1.260:80", false, "", 0},
      {"1.1.300.1:80", false, "", 0},
      {"10.0.0.01:80", false, "", 0},
      {"010.0.0.1:80", false, "", 0},
      {"10.0.0:80", false, "", 0},
      {"10.0.0.1.5:80", false, "", 0},
      {" 10.0.0.1:80", false, "", 0},
      {"10.0.0.1:80 ", false, "", 0},
      {"10.0.0.1 :80", false, "", 0},
      {"10.0.0.1:80\n", false, "", 0},
      {"10.0.0.1:+80", false, "", 0},
      {"10.0.0.1:-1", false, "", 0},
      {"\xD9\xA1.0.0.1:80", false, "", 0},  // an Arabic-Indic digit one
      {"localhost:6565", false, "", 0},
      {"[::1]:6565", false, "", 0},
      {":6565", false, "", 0},
      {"", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    QString host = "before";
    quint16 port = 4321;
    EXPECT_EQ(ParseServerAddress(QString::fromUtf8(c.Text), host, port), c.Parses);
    EXPECT_EQ(host.toStdString(), c.Parses ? c.Host : "10.9.8.7");
    EXPECT_EQ(port, c.Parses ? c.Port : 0);
  }
}

TEST(SessionAddress, TheTextMayBeTheHostItself)
{
  QString text = "172.16.0.5:7000";
  quint16 port = 0;
  ASSERT_TRUE(ParseServerAddress(text, text, port));
  EXPECT_EQ(text, "172.16.0.5");
  EXPECT_EQ(port, 7000);
}

TEST(SessionAddress, TheOfferedAddressIsNeverAnUnreachableLoopback)
{
  // 127.0.1.1 is what some systems give for their own name; the interfaces or the last resort
  // answer instead.
  for (const char* name : {"", "127.0.1.1", "127.0.0.1", "10.1.2.3"}) {
    SCOPED_TRACE(name);
    const TScopedEnvironmentVariable computer("COMPUTERNAME", name);
    const QString local = LocalHostAddress();
    EXPECT_TRUE(IsOfferedAddress(local)) << local.toStdString();
    const QString server = DefaultServerAddress();
    ASSERT_TRUE(server.endsWith(":6565")) << server.toStdString();
    EXPECT_TRUE(IsOfferedAddress(server.chopped(5))) << server.toStdString();
    if (std::string(name) == "10.1.2.3") {
      EXPECT_EQ(server, "10.1.2.3:6565");
    }
  }
}

}  // namespace
