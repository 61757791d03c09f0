#pragma once

class CGenerator;
class CSplineProperty;

// The generator's wind-weight curve ("Wind:Weight", "Wind:Scalar"): the
// property its template names, when that is a curve property; null
// otherwise.
CSplineProperty* GeneratorWindWeight(const CGenerator& generator);
