#pragma once
// Damages a byte stream at a set rate: flips bits, drops and duplicates bytes.
// Deterministic for a given seed.

#include <cstdint>
#include <random>
#include <string>

namespace ulvtest {

class NoisyChannel {
public:
    NoisyChannel(double rate, uint32_t seed) : m_rate(rate), m_random(seed) {}

    std::string Pass(const std::string& data)
    {
        std::string out;
        out.reserve(data.size() + 8);
        for (char c : data) {
            if (m_chance(m_random) >= m_rate) {
                out += c;
                continue;
            }
            ++damaged;
            switch (m_random() % 3) {
            case 0: out += static_cast<char>(c ^ (1 << (m_random() % 8))); break;
            case 1: break;  // dropped
            default: out += c; out += c; break;
            }
        }
        return out;
    }
    int damaged = 0;

private:
    double m_rate;
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_chance{0.0, 1.0};
};

} // namespace ulvtest
