# pitch_range.praat IN OUT FACTOR: the pitch's excursions around its median times FACTOR, by
# overlap-add (praat's Change gender with no formant shift, no new median, the length kept).
form Pitch range
  sentence In
  sentence Out
  positive Factor 1.0
endform
# The overlap-add places its pulses in unvoiced stretches at random: a fixed seed, so that the
# same line comes out the same, byte for byte.
random_initializeWithSeedUnsafelyButPredictably (1)
sound = Read from file: in$
changed = Change gender: 100, 600, 1.0, 0, factor, 1.0
Save as WAV file: out$
