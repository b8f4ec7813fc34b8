#pragma once

#include <QStringList>

namespace mainwindow {

// Gives each caption without an access key ("&") one, in order: the first character of the
// caption still free among the digits and the letters A to Z (case ignored; accented letters
// never qualify). Keys the captions already hold are taken first. Separators ("-") and captions
// with no free character are left as they are.
QStringList withAccessKeys(const QStringList& captions);

}  // namespace mainwindow
