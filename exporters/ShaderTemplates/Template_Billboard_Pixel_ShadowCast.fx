$HEADER$
//  billboards, pixel stage, shadow-map pass

$DEFINES$

#include "Include_Common.fx"

// the shadow map keeps depth; the colour marks a caster
#if (KZ_OPENGL)
void main(void)
{
    gl_FragColor = float4(1.0, 1.0, 1.0, 1.0);
}
#else
float4 main(void) : KZ_PS_OUT_COLOR0
{
    return float4(1.0, 1.0, 1.0, 1.0);
}
#endif
