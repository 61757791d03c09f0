#pragma once
#include "node/CNode.h"
