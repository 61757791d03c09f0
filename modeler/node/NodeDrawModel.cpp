/*
 * Defines the interface's virtual destructor out of line.
 */
#include "node/NodeDrawModel.h"

NodeDrawModel::~NodeDrawModel() = default;
