#pragma once

// The password of the administrator account ("admin") of a new classroom database, unless the
// caller gives another. The README tells the teacher to change it.
inline constexpr char DefaultAdminPassword[] = "nodrel-admin";
