// What the tests of views include besides the code under test, compiled once.
#pragma once

#include "ViewPch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
