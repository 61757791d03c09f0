/*
 * Defines the constructor and the destructor out of line, both defaulted.
 */
#include "shell/QtGuiLayer.h"

CQtGuiLayer::CQtGuiLayer() = default;

CQtGuiLayer::~CQtGuiLayer() = default;
