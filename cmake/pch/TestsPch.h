// What test executables include besides the code under test, compiled once.
#pragma once

#include "CorePch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
