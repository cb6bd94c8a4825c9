#version 440
// One pass of a nine-tap Gaussian blur along `texelStep`, read with five filtered fetches. The
// second pass may also round the picture's corners: `cornerRadius` in the pixels of `itemSize`.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texelStep;
    vec2 itemSize;
    float cornerRadius;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 near = texelStep * 1.3846153846;
    vec2 far = texelStep * 3.2307692308;
    vec4 sum = texture(source, qt_TexCoord0) * 0.2270270270;
    sum += (texture(source, qt_TexCoord0 + near) + texture(source, qt_TexCoord0 - near))
           * 0.3162162162;
    sum += (texture(source, qt_TexCoord0 + far) + texture(source, qt_TexCoord0 - far))
           * 0.0702702703;

    float coverage = 1.0;
    if (cornerRadius > 0.0) {
        vec2 halfSize = itemSize * 0.5;
        vec2 q = abs(qt_TexCoord0 * itemSize - halfSize) - (halfSize - vec2(cornerRadius));
        float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - cornerRadius;
        coverage = clamp(0.5 - outside, 0.0, 1.0);
    }
    fragColor = sum * (coverage * qt_Opacity);
}
