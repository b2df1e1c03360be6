[Options]
VideoQuality=12
AudioQuality=3
AudioFrequency=4
AudioBitrate=40
AudioChannels=Stereo
Brightness=0
Saturation=36
Sound=0
VidL=320
VidH=240
[AdvancedOptions]
Device=Archos AV300 series
Orientation=Normal
FPS=25.000
VHQ=yes
