#pragma once

#include "tests/support/TableBuilder.h"

// A small dBASE table written byte by byte at test time (level III 0x03/0x83 or level IV
// 0x8B with memo), so every fixture and every kind of damage done to it afterwards is known
// down to the byte.
using TableFixture = testsupport::TableBuilder;

using testsupport::readFileBytes;
using testsupport::writeFileBytes;
