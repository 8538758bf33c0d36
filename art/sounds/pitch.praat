# pitch.praat FILE: the median, 5th and 95th percentile of a line's pitch in Hz (0 where unvoiced),
# by praat's autocorrelation tracker between 100 and 700 Hz (a woman's and a child's range).
form Pitch
  sentence File
endform
sound = Read from file: file$
pitch = To Pitch: 0, 100, 700
median = Get quantile: 0, 0, 0.50, "Hertz"
low = Get quantile: 0, 0, 0.05, "Hertz"
high = Get quantile: 0, 0, 0.95, "Hertz"
if median = undefined
  median = 0
  low = 1
  high = 1
endif
writeInfoLine: fixed$(median, 1), " ", fixed$(low, 1), " ", fixed$(high, 1)
