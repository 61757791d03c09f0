/*
 * Builds and destroys the layer without ever creating or deleting the host widget.
 */
#include "document/QtGuiLayer.h"

CQtGuiLayer::CQtGuiLayer() = default;

CQtGuiLayer::~CQtGuiLayer() = default;
