#pragma once

#include <utility>
#include <vector>

/** The instrument's parameter defaults in parameter order, from the engine's parameter table. */
std::vector<float> defaultParameterValues();

/** Normalized values (by parameter index) that leave oscillator A alone on its first table, a sine,
    without wobble, noise, grain or chorus and with the low-pass wide open. */
const std::vector<std::pair<int, float>>& pureSineSettings();
