#pragma once
#include "ZelBox.h"
#include "Core/Thing.h"
