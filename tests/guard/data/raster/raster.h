#pragma once
// Words of the rules in a comment, a string and a name are no calls: connect(
#include <QString>

inline QString raster() { return QStringLiteral("connect(a, b)"); }
inline int disconnect(int connections) { return connections; }
