SELECT status2 status,
       DECODE(status1, 'EX', 'Número de Carcaças Aprovadas:',
              'Número de Carcaças Reprovadas:') situacao,
       quantidade,
       SUM(quantidade) over() qtde_total
  FROM (SELECT t.status1, t.status2, count(t.banda) quantidade
          FROM (SELECT DISTINCT x.*
                  FROM (
