$HEADER$
//  billboards, pixel stage, depth prepass

$DEFINES$

#include "Include_Common.fx"

// depth only: the colour is never seen
#if (KZ_OPENGL)
void main(void)
{
    gl_FragColor = float4(0.0, 0.0, 0.0, 1.0);
}
#else
float4 main(void) : KZ_PS_OUT_COLOR0
{
    return float4(0.0, 0.0, 0.0, 1.0);
}
#endif
