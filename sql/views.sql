-- Events with the stored description (version 1) of their point in the
-- group of their device. Relies on a device number being listed in at most
-- one group.

CREATE VIEW VKARTA AS
select * from karta k left join info i on k.k_kodkarty = i.i_kodkarty where (i.i_wersja = 1) and i.i_grupa = (select g.gs_grupa from grupa_szcz g where g.gs_czytnik = k.k_czytnik);
