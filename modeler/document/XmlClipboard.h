#pragma once

class ZelMasterXMLInterface;

// The program-wide scene clipboard: one XML document shared by every tree
// window, so objects copied in one tree paste into another. It holds no
// document (ZelMasterXMLInterface::IsOpen is false) until the first copy;
// a copy replaces its whole content. GUI thread only.
ZelMasterXMLInterface& XmlClipboard();

// Drops the clipboard's document: it holds none afterwards, as at start-up.
void ClearXmlClipboard();

// True when the last selection write (copy, cut or duplicate) held exactly
// one generator and nothing else; "Paste into" is offered only then.
extern bool XmlClipboardSingleGenerator;
