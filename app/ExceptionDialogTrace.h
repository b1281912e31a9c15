#pragma once

#include <QString>

// The frames recorded when the exception object at `thrown` was raised, or, when that
// object is unknown (not a std::exception), those of the latest exception raised on this
// thread. Empty when nothing was recorded.
QString ExceptionTraceFor(const void* thrown);
