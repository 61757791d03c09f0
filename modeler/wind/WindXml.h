#pragma once

#include "Formats/WindRecord.h"

class ZelMasterXMLInterface;
struct WindSimulationState;

// The "Wind" element of the model file: the wind parameter record, the wind
// options, the anchor and the simulation's targets, as the Compiler reads
// them. The Modeler never reads it back. Attributes are "%g" numbers and
// "true"/"false"; a curve is an element of ten numbers (six digits, each
// followed by a space) with the attribute Count="10".

// The state as the wind block's record: the parameters, the options, the
// anchor and the targets of strength and direction.
WindBlock::SRecord WindRecordOf(const WindSimulationState& state);
// Writes the whole element at the cursor; the cursor stays where it was.
void WriteWindXml(const WindSimulationState& state, ZelMasterXMLInterface& xml);
// Appends the curve element and returns to the parent.
void WriteWindCurveXml(const char* pName, const float afValues[10], ZelMasterXMLInterface& xml);
