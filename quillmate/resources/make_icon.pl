#!/usr/bin/perl
# Draws Quillmate's own mark (a white quill writing a line, on an indigo to
# teal tile) and writes it as a Windows icon with six 32-bit images: 256, 128,
# 64, 48, 32 and 16 pixels square. Each size is drawn from the shapes
# themselves, anti-aliased by signed distances, so small sizes stay crisp.
# Perl, because every Debian machine has it.
#
# usage: make_icon.pl OUTPUT.ico
use strict;
use warnings;

my @sizes = (256, 128, 64, 48, 32, 16);

# Shapes in a unit square, y growing downwards. Each distance function is
# negative inside the shape.
sub len { my ($x, $y) = @_; return sqrt($x * $x + $y * $y); }
sub max2 { return $_[0] > $_[1] ? $_[0] : $_[1]; }
sub min2 { return $_[0] < $_[1] ? $_[0] : $_[1]; }

sub rounded_square {
  my ($x, $y, $half, $radius) = @_;
  my $qx = abs($x - 0.5) - ($half - $radius);
  my $qy = abs($y - 0.5) - ($half - $radius);
  return len(max2($qx, 0), max2($qy, 0)) + min2(max2($qx, $qy), 0) - $radius;
}

sub capsule {
  my ($x, $y, $ax, $ay, $bx, $by, $radius) = @_;
  my ($px, $py, $dx, $dy) = ($x - $ax, $y - $ay, $bx - $ax, $by - $ay);
  my $t = ($px * $dx + $py * $dy) / ($dx * $dx + $dy * $dy);
  $t = $t < 0 ? 0 : $t > 1 ? 1 : $t;
  return len($px - $t * $dx, $py - $t * $dy) - $radius;
}

# The feather's vane: the overlap of two discs whose rims meet at the quill's
# two ends, bulging more on one side than on the other.
my @quill_base = (0.34, 0.74);
my @quill_top = (0.85, 0.13);
my @vane_discs;
{
  my ($ax, $ay) = @quill_base;
  my ($bx, $by) = @quill_top;
  my $chord = len($bx - $ax, $by - $ay);
  my ($mx, $my) = (($ax + $bx) / 2, ($ay + $by) / 2);
  my ($nx, $ny) = (($ay - $by) / $chord, ($bx - $ax) / $chord);
  for my $side ([1, 0.15], [-1, 0.07]) {
    my ($sign, $bulge) = @$side;
    my $r = ($chord * $chord / 4 + $bulge * $bulge) / (2 * $bulge);
    push @vane_discs, [$mx - $sign * $nx * ($r - $bulge), $my - $sign * $ny * ($r - $bulge), $r];
  }
}

sub vane {
  my ($x, $y) = @_;
  my $d = -1e9;
  $d = max2($d, len($x - $_->[0], $y - $_->[1]) - $_->[2]) for @vane_discs;
  return $d;
}

sub coverage { my ($distance, $size) = @_; my $c = 0.5 - $distance * $size; return $c < 0 ? 0 : $c > 1 ? 1 : $c; }
sub mix { my ($a, $b, $t) = @_; return [map { $a->[$_] + ($b->[$_] - $a->[$_]) * $t } 0 .. 2]; }

my @top_colour = (46, 58, 140);
my @bottom_colour = (27, 127, 142);
my $ink = [248, 246, 238];

# One pixel as blue, green, red, alpha (straight alpha, as icons take it).
sub pixel {
  my ($x, $y, $size) = @_;
  my $tile = coverage(rounded_square($x, $y, 0.47, 0.2), $size);
  return (0, 0, 0, 0) if $tile == 0;
  my $tile_colour = mix(\@top_colour, \@bottom_colour, $y);
  my $colour = $tile_colour;
  my $feather = coverage(vane($x, $y), $size);
  $colour = mix($colour, $ink, $feather);
  # The shaft splits the vane and runs on as the nib.
  my $shaft = coverage(capsule($x, $y, @quill_base, @quill_top, max2(0.016, 0.6 / $size)), $size);
  $colour = mix($colour, $tile_colour, min2($shaft, $feather) * 0.8);
  $colour = mix($colour, $ink, coverage(capsule($x, $y, 0.23, 0.87, @quill_base, max2(0.022, 0.6 / $size)), $size));
  # The line it writes.
  $colour = mix($colour, $ink, 0.75 * coverage(capsule($x, $y, 0.42, 0.86, 0.80, 0.86, max2(0.018, 0.5 / $size)), $size));
  return (map({ int($_ + 0.5) } reverse @$colour), int($tile * 255 + 0.5));
}

sub image {
  my ($size) = @_;
  my $pixels = '';
  for (my $row = $size - 1; $row >= 0; --$row) {  # bottom-up, as bitmaps are stored
    for my $col (0 .. $size - 1) {
      $pixels .= pack('C4', pixel(($col + 0.5) / $size, ($row + 0.5) / $size, $size));
    }
  }
  # The AND mask is unused next to an alpha channel, but must be there.
  my $mask = "\0" x (int(($size + 31) / 32) * 4 * $size);
  my $header = pack('VllvvVVllVV', 40, $size, 2 * $size, 1, 32, 0, length($pixels) + length($mask), 0, 0, 0, 0);
  return $header . $pixels . $mask;
}

my $output = shift @ARGV or die "usage: $0 OUTPUT.ico\n";
my @images = map { image($_) } @sizes;
my $directory = pack('vvv', 0, 1, scalar @sizes);
my $offset = 6 + 16 * @sizes;
for my $i (0 .. $#sizes) {
  my $side = $sizes[$i] == 256 ? 0 : $sizes[$i];  # 0 stands for 256
  $directory .= pack('CCCCvvVV', $side, $side, 0, 0, 1, 32, length($images[$i]), $offset);
  $offset += length($images[$i]);
}
open(my $out, '>:raw', "$output.tmp") or die "$0: cannot write $output.tmp: $!\n";
print $out $directory, @images;
close($out) or die "$0: cannot write $output.tmp: $!\n";
rename("$output.tmp", $output) or die "$0: cannot rename to $output: $!\n";
