/*
 * Fuzzes state restoring by mutating three seed chunks and feeding each result to one Processor
 * 4000 times. The seeds are a fresh state, a state with every float parameter and setting moved,
 * and a state whose root tag is the family one and which carries an RMSplus3 attribute. After
 * every restore, each parameter, setting and display value must lie within its range, and the test
 * stops at the first fatal failure. Every fiftieth restored state is saved, restored into a fresh
 * instance and saved again, and the two saves must match byte for byte.
 */
#include "ProcessorFixture.h"

#include <random>

namespace
{
    /** Every value a host or the audio path reads stays within its range. */
    void expectEverythingInRange (Processor& p, int iteration)
    {
        for (auto* f : p.floatParams)
        {
            const auto& r = f->getNormalisableRange();
            ASSERT_TRUE (std::isfinite (f->get()) && f->get() >= r.start && f->get() <= r.end)
                << f->paramID << " = " << f->get() << " after mutation " << iteration;
        }

        for (auto* c : p.choiceParams)
            ASSERT_TRUE (juce::isPositiveAndBelow (c->getIndex(), c->choices.size())) << c->paramID << " after mutation " << iteration;

        // A bool passes when its value, as 0 or 1, is already a legal value of its own range.
        for (auto* b : p.boolParams)
            ASSERT_TRUE (b->getNormalisableRange().snapToLegalValue (b->get() ? 1.0f : 0.0f) == (b->get() ? 1.0f : 0.0f)) << b->paramID << " after mutation " << iteration;

        for (auto& s : p.settings)
            ASSERT_TRUE (std::isfinite (s->getRealValue()) && s->getRealValue() >= s->minValue && s->getRealValue() <= s->maxValue)
                << s->name << " = " << s->getRealValue() << " after mutation " << iteration;

        // guiSizeIndex must fall in [0, numGuiSizes). The raw atomics are only bounded from above,
        // matching the caps of 5, 5, 1 and 2 that restoring applies. Skin is left out because it
        // is kept as read.
        ASSERT_TRUE (juce::isPositiveAndBelow (p.guiSizeIndex(), Processor::numGuiSizes));
        ASSERT_LE (p.guiSize.load(), 5);
        ASSERT_LE (p.weighting.load(), 5);
        ASSERT_LE (p.displayDuo.load(), 1);
        ASSERT_LE (p.displaySolo.load(), 2);
    }

    // Mutations depend only on the seed, so any failing iteration number reproduces the same
    // chunk.
    class Mutator
    {
    public:
        explicit Mutator (unsigned seed) : rng (seed) {}

        juce::MemoryBlock mutate (const juce::MemoryBlock& original)
        {
            std::string data (static_cast<const char*> (original.getData()), original.getSize());
            // pick (4) gives 0..3, so there are one to four mutations per chunk.
            const auto rounds = 1 + pick (4);

            for (int r = 0; r < rounds; ++r)
            {
                // Eight equally likely cases, with 7 falling to default. replaceNumber appears in
                // two cases, so one pick in four edits a quoted value.
                switch (pick (8))
                {
                    case 0: flipBytes (data); break;
                    // Truncates to a length from 0 to size; the +1 lets the size stay unchanged.
                    case 1: data.resize ((size_t) pick ((int) data.size() + 1)); break;
                    case 2: data.insert ((size_t) pick ((int) data.size() + 1), randomBytes (1 + pick (16))); break;
                    case 3: replaceNumber (data); break;
                    case 4: replaceNumber (data); replaceNumber (data); break;
                    case 5: setLength (data); break;
                    case 6: duplicateSpan (data); break;
                    default: eraseSpan (data); break;
                }
            }

            return { data.data(), data.size() };
        }

    private:
        std::mt19937 rng;

        // Returns a uniform value in [0, n - 1], and 0 for n <= 0, so an empty string never builds
        // a distribution whose bounds are reversed.
        int pick (int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int> (0, n - 1) (rng); }

        std::string randomBytes (int n)
        {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += (char) pick (256);
            return s;
        }

        void flipBytes (std::string& d)
        {
            // Writes one to eight random bytes at random positions, and stops early if the data is
            // empty.
            for (int i = 0, n = 1 + pick (8); i < n && ! d.empty(); ++i)
                d[(size_t) pick ((int) d.size())] = (char) pick (256);
        }

        void replaceNumber (std::string& d)
        {
            static const char* const replacements[] = { "nan", "1e999", "-1e999", "-0", "", "abc", "99999999999",
                                                        "-2147483647", "0.5e", "1e-320", "inf", "4294967296",
                                                        "\xff\xfe", "&amp;", "\"", "<" };
            // The search starts at a random offset, so the span replaced is whatever lies between
            // the first quote found and the next one. This may be a value or the gap between two
            // attributes.
            const auto quote = d.find ('"', (size_t) pick ((int) d.size() + 1));

            if (quote == std::string::npos)
                return;

            const auto end = d.find ('"', quote + 1);

            if (end == std::string::npos)
                return;

            d.replace (quote + 1, end - quote - 1, replacements[pick ((int) std::size (replacements))]);
        }

        void setLength (std::string& d)
        {
            // Only bytes 4..7 are overwritten, which hold the stored text length read in
            // little-endian order; shorter data has no full length field.
            if (d.size() < 8)
                return;

            // The candidates are zero, tiny values, the true size, double the size, the values
            // around the 32-bit sign bit, and a random small length.
            const juce::uint32 lengths[] = { 0, 1, 8, (juce::uint32) d.size(), (juce::uint32) d.size() * 2,
                                             0x7fffffff, 0x80000000, 0xffffffff, (juce::uint32) pick (4096) };
            const auto le = juce::ByteOrder::swapIfBigEndian (lengths[pick ((int) std::size (lengths))]);
            std::memcpy (&d[4], &le, 4);
        }

        void duplicateSpan (std::string& d)
        {
            const auto start = (size_t) pick ((int) d.size() + 1);
            // start never exceeds size, so substr does not throw, and it clamps the count to what
            // is left; the span may be empty.
            const auto span = d.substr (start, (size_t) pick (200));
            d.insert ((size_t) pick ((int) d.size() + 1), span);
        }

        void eraseSpan (std::string& d)
        {
            const auto start = (size_t) pick ((int) d.size() + 1);
            // erase clamps the count to the end of the string, so any start up to size is
            // accepted.
            d.erase (start, (size_t) pick (64));
        }
    };
}

TEST_F (ProcessorTest, ThousandsOfMutatedChunksNeverLeaveAValueOutOfRange)
{
    Processor source;
    std::vector<juce::MemoryBlock> seeds { stateOf (source) };

    for (auto* f : source.floatParams)
        f->setValueNotifyingHost (0.8f);
    for (auto& s : source.settings)
        s->setValue (0.3f);
    source.setPresetName ("Edited");
    seeds.push_back (stateOf (source));

    // The family copy is framed with copyXmlToBinary, so it differs from the others only in tag
    // and attribute.
    auto family = *stateXmlOf (source);
    family.setTagName ("BrimvoldeOxlo");
    family.setAttribute ("RMSplus3", "1");
    juce::MemoryBlock familyBlock;
    juce::AudioProcessor::copyXmlToBinary (family, familyBlock);
    seeds.push_back (familyBlock);

    Mutator mutator (20240611);
    Processor p;

    for (int i = 0; i < 4000; ++i)
    {
        const auto chunk = mutator.mutate (seeds[(size_t) i % seeds.size()]);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        expectEverythingInRange (p, i);

        // An ASSERT inside the helper only leaves the helper; this stops the test so that one bad
        // chunk does not report on every later iteration.
        if (HasFatalFailure())
            return;

        // What was restored saves and restores again.
        if (i % 50 == 0)
        {
            // The comparison is between two saves, so any value that restoring changes on its
            // second pass makes the chunks differ.
            const auto again = stateOf (p);
            Processor q;
            q.setStateInformation (again.getData(), (int) again.getSize());
            EXPECT_EQ (stateOf (q), again) << "after mutation " << i;
        }
    }
}
